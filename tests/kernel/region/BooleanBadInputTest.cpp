/*
 * Drives Unite, Intersect and Subtract with faulty loops, null operands and senseless tolerances.
 * A table gives each faulty operand and, where one is certain, the area of its union with the unit
 * square; one test runs all three operations on it and checks what comes back. An empty result is
 * null, so results are tested for null before they are read.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "kernel/region/RegionFixtures.h"
#include "kora/region/BooleanOperate2D.h"

namespace kora::test {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A faulty operand united with the unit square [0, 1]²: the area the union
// must have, or NaN where a null result is as good as a valid one.
struct Bad {
  const char* name;
  // Called inside the test, so the region is built under its case's trace and not during static
  // initialization.
  std::function<CRefPtr<CPolygon>()> make;
  double unionArea;
};

// Areas include the square's own 1. The loop given twice covers x from 0.5 to 1.5, so the union
// spans 0 to 1.5: the repeat neither adds nor cancels.
const Bad kBad[] = {
    // Both lobes count (non-zero rule): two triangles of area 1 meeting at (3, 1).
    {"self-crossing loop", [] { return Region({Loop({{2, 0}, {4, 2}, {4, 0}, {2, 2}})}); }, 3},
    {"zero-area loop", [] { return Region({Loop({{2, 0}, {3, 0}, {4, 0}})}); }, 1},
    {"loop given twice", [] { return Region({Rect(0.5, 0, 1.5, 1), Rect(0.5, 0, 1.5, 1)}); }, 1.5},
    {"hole given as outer", [] { return Region({Rect(0.5, 0, 2.5, 1), Rect(1, 0.25, 2, 0.75)}); }, 2.5},
    {"spike back along an edge", [] { return Region({Loop({{0.5, 0}, {2, 0}, {3, 0}, {2, 0}, {2, 1}, {0.5, 1}})}); },
     2},
    {"vertices closer than the tolerance", [] { return Region({Loop({{1, 0}, {1 + 1e-8, 0}, {2, 0}, {2, 1}, {1, 1}})}); },
     2},
    {"edge overlapping the square's", [] { return Region({Rect(0, 1, 1, 2), Rect(0.25, 1, 0.75, 1.5)}); }, 2},
    {"NaN coordinate", [] { return Region({Loop({{2, 0}, {3, kNaN}, {3, 1}})}); }, kNaN},
    {"infinite coordinate", [] { return Region({Loop({{2, 0}, {kInf, 0}, {3, 1}})}); }, kNaN},
    {"huge coordinates", [] { return Region({Loop({{1e300, 0}, {2e300, 0}, {2e300, 1e300}})}); }, kNaN},
    {"tiny loop", [] { return Region({Rect(5, 5, 5 + 1e-7, 5 + 1e-7)}); }, 1},
};

TEST(BooleanBadInput, ValidOrNullNeverACrash) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 1, 1)});
  CBooleanOperate2D op;
  for (const Bad& bad : kBad) {
    SCOPED_TRACE(bad.name);
    const CRefPtr<CPolygon> p = bad.make();
    const CRefPtr<CPolygon> u = op.Unite(p, square), i = op.Intersect(p, square), d = op.Subtract(square, p);
    for (const CPolygon* r : {u.get(), i.get(), d.get()})
      if (r) {
        EXPECT_TRUE(std::isfinite(r->Area()));
        // Self-contact is let through because a result may touch itself at a point, as the two
        // lobes do at (3, 1); any other failed check counts.
        EXPECT_EQ(r->FailedChecks() & ~unsigned(CPolygon::kCheckSelfContact), 0u);
      }
    if (!std::isnan(bad.unionArea)) {
      // Must stop on null, since the area is read next.
      ASSERT_NE(u, nullptr);
      EXPECT_NEAR(u->Area(), bad.unionArea, 1e-9);
      // What the square keeps and loses adds up to it.
      EXPECT_NEAR((i ? i->Area() : 0) + (d ? d->Area() : 0), 1, 1e-9);
    }
  }
}

TEST(BooleanBadInput, NullOperandsAreEmptyRegions) {
  const CRefPtr<CPolygon> square = Region({Rect(0, 0, 1, 1)});
  CBooleanOperate2D op;
  EXPECT_EQ(op.Unite(nullptr, nullptr), nullptr);
  EXPECT_EQ(op.Intersect(square, nullptr), nullptr);
  EXPECT_EQ(op.Subtract(nullptr, square), nullptr);
  const CRefPtr<CPolygon> same = op.Unite(nullptr, square), rest = op.Subtract(square, nullptr);
  ASSERT_TRUE(same && rest);
  // A union with nothing must give a new polygon, not hand back the operand.
  EXPECT_NE(same.get(), square.get());
  EXPECT_NEAR(same->Area(), 1, 1e-12);
  EXPECT_NEAR(rest->Area(), 1, 1e-12);
}

TEST(BooleanBadInput, DistEpsilonReturnsThePreviousValueAndRefusesNonsense) {
  CBooleanOperate2D op;
  EXPECT_EQ(op.SetDistEpsilon(1e-4), g_DistEpsilon);
  // A refused value also returns the current one; 1e-4 from the next call shows that NaN was not
  // stored.
  EXPECT_EQ(op.SetDistEpsilon(kNaN), 1e-4);
  EXPECT_EQ(op.SetDistEpsilon(-1), 1e-4);
  EXPECT_EQ(op.GetDistEpsilon(), 1e-4);
  // Squares 5e-5 apart merge at this tolerance.
  const CRefPtr<CPolygon> a = Region({Rect(0, 0, 1, 1)}), b = Region({Rect(1 + 5e-5, 0, 2, 1)});
  const CRefPtr<CPolygon> u = op.Unite(a, b);
  ASSERT_NE(u, nullptr);
  // Two loops would mean that the gap was kept despite the wider tolerance.
  EXPECT_EQ(u->LoopCount(), 1);
}

}  // namespace
}  // namespace kora::test
