#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "bench/support/SplitMix64.h"
#include "kora/predicates/Orientation.h"
#include "kora/predicates/RayCrossing.h"

using namespace kora;

namespace {

// Points a few units in the last place off the line y = x, at dyadic
// coordinates whose exact orientation the 128-bit integers give: where the
// plain determinant rounds to the wrong sign or to zero, the kernel's test
// still answers exactly.
TEST(Orientation, ExactOnNearlyCollinearPoints) {
  bench::SplitMix64 rng{11};
  constexpr double kUnit = 0x1.0p-52;  // coordinates are multiples of it below 4
  auto scaled = [](double v) { return static_cast<__int128>(std::ldexp(v, 52)); };
  int plainWrong = 0;
  for (int i = 0; i < 20000; ++i) {
    CVec2d p[3];
    for (CVec2d& q : p) {
      const double t = std::floor(rng.Uniform(0.5, 3.5) / kUnit) * kUnit;
      q = {t, t + kUnit * std::floor(rng.Uniform(-4, 5))};
    }
    const __int128 det = (scaled(p[1].x) - scaled(p[0].x)) * (scaled(p[2].y) - scaled(p[0].y)) -
                         (scaled(p[1].y) - scaled(p[0].y)) * (scaled(p[2].x) - scaled(p[0].x));
    const int exact = det > 0 ? 1 : det < 0 ? -1 : 0;
    ASSERT_EQ(Orientation(p[0], p[1], p[2]), exact) << i;
    const int certain = CertainOrientation(p[0], p[1], p[2]);
    EXPECT_TRUE(certain == 0 || certain == exact) << i;
    const double plain = (p[1] - p[0]).Cross(p[2] - p[0]);
    plainWrong += (plain > 0 ? 1 : plain < 0 ? -1 : 0) != exact;
  }
  // The workload is one where rounding matters.
  EXPECT_GT(plainWrong, 100);
}

TEST(Orientation, NotFiniteHasNoSide) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  EXPECT_EQ(Orientation({0, 0}, {1, 1}, {nan, 0}), 0);
  EXPECT_EQ(Orientation({0, 0}, {inf, 1}, {2, 0}), 0);
  EXPECT_EQ(Orientation({-1e300, 0}, {1e300, 1e-300}, {1e300, 1e300}), 0);
  EXPECT_EQ(Orientation({0, 0}, {1, 0}, {0.5, 1e-300}), 1);
}

// The rule counts a closed path's winding, with a vertex at the ray's height
// taken as below it and a point on an edge as right of it: on the boundary
// of a counter-clockwise loop as outside, of a clockwise one as inside.
TEST(RayCrossing, WindingOfATriangleAndItsBoundary) {
  const CVec2d t[3] = {{0, 0}, {4, 0}, {0, 4}};
  auto winding = [&](const CVec2d& p, bool reversed) {
    int w = 0;
    for (int i = 0; i < 3; ++i)
      w += reversed ? RayCrossing(t[(i + 1) % 3], t[i], p) : RayCrossing(t[i], t[(i + 1) % 3], p);
    return w;
  };
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    const int inside = reversed ? -1 : 1, onEdge = reversed ? -1 : 0;
    EXPECT_EQ(winding({1, 1}, reversed), inside);
    EXPECT_EQ(winding({3, 3}, reversed), 0);
    EXPECT_EQ(winding({-1, 0}, reversed), 0);  // the ray runs along the bottom edge
    EXPECT_EQ(winding({-1, 4}, reversed), 0);  // through the top vertex
    EXPECT_EQ(winding({2, 2}, reversed), onEdge);
    EXPECT_EQ(winding({0, 2}, reversed), onEdge);
  }
}

}  // namespace
