/*
 * Checks that curves too short to keep are removed from a loop and that their neighbours are
 * joined again without a gap. A parallel list of source numbers has to shrink together with the
 * coedges, so that each one left still names its origin.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/detail/LoopJoints.h"
#include "kora/topology/Loop.h"

namespace kora {
namespace {

// A unit square whose corner (1, 0) is reached over `slivers` pieces shorter
// than g_DistEpsilon; each coedge's source is its own index.
CRefPtr<CLoop> SquareWithSlivers(int slivers, std::vector<int>& sources) {
  std::vector<CVec2d> pts{{0, 0}, {1, 0}};
  // Each step moves by (3e-7, 2e-7), a piece about 3.6e-7 long.
  for (int k = 1; k <= slivers; ++k) pts.emplace_back(1 + 3e-7 * k, 2e-7 * k);
  pts.insert(pts.end(), {{1, 1}, {0, 1}});
  CRefPtr<CLoop> loop(new CLoop(pts, true));
  for (int c = 0; c < loop->CoedgeCount(); ++c) sources.push_back(c);
  return loop;
}

TEST(DropShortCurves, LinesMeetWhereTheSliversWere) {
  for (int slivers : {1, 2, 3}) {
    std::vector<int> sources;
    CRefPtr<CLoop> loop = SquareWithSlivers(slivers, sources);
    ASSERT_TRUE(DropShortCurves(*loop, &sources));
    ASSERT_EQ(loop->CoedgeCount(), 4) << slivers;
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_TRUE(loop->IsClosed() && loop->IsConnected());
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(loop->GetCurve(c)->Type(), CCurve2d::kLine);
      EXPECT_GT(loop->GetCurve(c)->Length(), 0.99);
    }
    EXPECT_NEAR(loop->Area(), 1, 1e-6);
    // The sources of the pieces that stayed, in order.
    EXPECT_EQ(sources[0], 0);
    // The slivers have indices 1 to `slivers`, so the right side was built just after them; with 2
    // slivers it is source 3.
    EXPECT_EQ(sources[1], 1 + slivers);
    EXPECT_EQ(sources[3], 3 + slivers);
  }
}

TEST(DropShortCurves, AnArcKeepsItsCircleAndItsEnd) {
  // Bottom line, a sliver, a half circle bulging right, top and left lines.
  const CVec2d centre(1, 0.5);
  CRefPtr<CLoop> loop(new CLoop);
  loop->AddCurve(new CLine2d({0, 0}, {1 - 6e-7, 0}));
  loop->AddCurve(new CLine2d({1 - 6e-7, 0}, {1, 0}));
  loop->AddCurve(new CArc2d(centre, {1, 0}, {1, 1}, 1));
  loop->AddCurve(new CLine2d({1, 1}, {0, 1}));
  loop->AddCurve(new CLine2d({0, 1}, {0, 0}));
  ASSERT_TRUE(DropShortCurves(*loop, nullptr));
  ASSERT_EQ(loop->CoedgeCount(), 4);
  ASSERT_EQ(loop->GetCurve(1)->Type(), CCurve2d::kArc);
  const auto* arc = static_cast<const CArc2d*>(loop->GetCurve(1));
  EXPECT_EQ(arc->Center().x, centre.x);
  EXPECT_EQ(arc->Center().y, centre.y);
  // Compared without tolerance: the arc may not be refitted to close the gap, so the joint has to
  // lie on the old circle and the line must end there.
  EXPECT_EQ(arc->Radius(), 0.5);
  EXPECT_EQ(loop->GetCurve(0)->Type(), CCurve2d::kLine);
  EXPECT_LE(loop->GetCurve(0)->EndPoint().Distance(arc->StartPoint()), 1e-12);
  EXPECT_TRUE(loop->IsClosed() && loop->IsConnected());
}

TEST(DropShortCurves, RefusesALoopTooSmallToKeep) {
  // The sides measure 4e-7, 4e-7 and about 5.7e-7, so no curve is long enough to hold the loop
  // together.
  CRefPtr<CLoop> loop(new CLoop(std::vector<CVec2d>{{0, 0}, {4e-7, 0}, {4e-7, 4e-7}}, true));
  EXPECT_FALSE(DropShortCurves(*loop, nullptr));
}

}  // namespace
}  // namespace kora
