// The star workload past the size where one misread vertex used to turn the
// windings of every later piece of a loop (null unions, far-off areas).
#include <gtest/gtest.h>

#include <cmath>

#include "bench/support/StarPolygon.h"
#include "kora/region/BooleanOperate2D.h"

namespace kora::test {
namespace {

// 12,004 edges, the smallest size above 12,000 whose union came back null.
// The reference is the shoelace area and ring count of another engine's
// union on an integer grid of 1e-12, computed once.
TEST(BooleanScale, StarUnionPastTwelveThousandEdgesKeepsItsArea) {
  const int n = 12004;
  const double referenceArea = 1.9493150506;
  const int referenceLoops = 316064;
  const std::vector<CVec2d> pa = bench::Star(n, 4);
  const CRefPtr<CPolygon> a = bench::LinePolygon(pa), b = bench::LinePolygon(bench::TurnedAndMoved(pa));
  const CRefPtr<CPolygon> u = CBooleanOperate2D().Unite(a, b);
  ASSERT_TRUE(u);
  // Rings thinner than the tolerance, which the reference keeps, are dropped
  // here: some 0.3% of them, adding their 1e-7 of the area.
  EXPECT_NEAR(u->Area(), referenceArea, 1e-6 * referenceArea);
  EXPECT_NEAR(u->LoopCount(), referenceLoops, 5e-3 * referenceLoops);
  // The contact and nesting checks of so many rings take minutes: the rings'
  // own soundness is checked here.
  const unsigned own = CPolygon::kCheckClosed | CPolygon::kCheckConnected | CPolygon::kCheckCurves |
                       CPolygon::kCheckOrientation;
  EXPECT_EQ(u->FailedChecks(own), 0u);
}

}  // namespace
}  // namespace kora::test
