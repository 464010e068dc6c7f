#include <gtest/gtest.h>

#include <cmath>

#include "kora/arrangement/Arrangement.h"
#include "kora/curves/Line2d.h"

namespace kora::test {
namespace {

// Points are joined whatever way they are found: n lines across one
// vertical line put all their crossings in one column, more than the sweep
// along x checks before it hands over to the grid, and a slanted line
// crossing both the vertical and one of them a fraction of the tolerance
// away must still make one vertex of the three points.
TEST(ArrangementSnap, PointsInOneColumnJoinAsAnywhere) {
  const int n = 100;
  const double tol = g_DistEpsilon, d = 0.25 * tol;
  CArrangement arr(tol);
  const CLine2d vertical({0, -1}, {0, n + 1});
  arr.AddCurve(&vertical, {0, -1, -1});
  for (int k = 0; k < n; ++k) {
    const CLine2d across({-1, double(k)}, {1, double(k)});
    arr.AddCurve(&across, {0, -1, -1});
  }
  const CLine2d slanted({-1, 4.5 + d}, {1, 5.5 + d});
  arr.AddCurve(&slanted, {1, -1, -1});
  arr.FindCrossings();
  ASSERT_TRUE(arr.SplitAndSnap(nullptr));
  // The ends of every line, a crossing of each across line, the slanted
  // line's crossings joined with the one at (0, 5).
  EXPECT_EQ(arr.Vertices().size(), static_cast<size_t>(3 * n + 4));
  int near = 0;
  for (const CArrVertex& v : arr.Vertices())
    if (v.point.Distance({0, 5}) <= tol) {
      ++near;
      EXPECT_EQ(v.endCount, 6);
    }
  EXPECT_EQ(near, 1);
}

}  // namespace
}  // namespace kora::test
