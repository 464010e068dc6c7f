// Operand pairs on which generated input once found the Booleans wrong,
// checked against the independent reference in both argument orders.
#include <cmath>
#include <functional>

#include "kernel/region/ReferenceAreas.h"
#include "kernel/region/RegionFixtures.h"
#include "kora/region/BooleanOperate2D.h"

namespace kora::test {
namespace {

struct Pair {
  const char* name;
  std::function<CRefPtr<CPolygon>()> a, b;
  // Of the areas: where the operands lie within the tolerance of each
  // other, the engine may close or keep gaps that narrow.
  double relative = 1e-9;
  bool touching = false;  // results may touch themselves at a point
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

// The turned copy of a region about the origin.
CRefPtr<CPolygon> Turned(CRefPtr<CPolygon> p, double angle) {
  p->Rotate({0, 0}, angle);
  return p;
}

const Pair kPairs[] = {
    // A triangle whose base is an arc of radius 3.4e8 (sagitta 3.7e-8),
    // crossed by the arc and a line of another triangle. Points on that arc
    // are placed only to the rounding of its radius (6e-8).
    {"nearly flat arc edge", [] { return Region({Loop({{0, 0, 25 / 6.8e8}, {10, 0}, {5, 8}})}); },
     [] { return Region({Loop({{3, -3}, {7, -3, 0.5}, {5, 4}})}); }, 1e-8},
    // The rectangle's base runs the tolerance above the square's top edge,
    // meeting it at one corner only: two edges leave that vertex in one
    // direction, and the union once lost the rectangle there.
    {"rectangle just above a square, turned", [] { return Turned(Region({Rect(0, 0, 1, 1)}), 1); },
     [] { return Turned(Region({Rect(-0.5, 1 + 1e-6, 1.5, 2 + 1e-6)}), 1); }, 1e-6, true},
};

class BooleanFoundFaults : public ::testing::TestWithParam<Pair> {};

TEST_P(BooleanFoundFaults, AgreeWithTheReferenceInBothOrders) {
  const Pair& pair = GetParam();
  CBooleanOperate2D op;
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order == 0 ? "a, b" : "b, a");
    const CRefPtr<CPolygon> a = order == 0 ? pair.a() : pair.b(), b = order == 0 ? pair.b() : pair.a();
    ASSERT_TRUE(a->IsValid() && b->IsValid());
    const auto circles = Circles({a, b});
    const ReferenceAreas want = ReferenceBooleanAreas(*a, *b);
    // A common part no wider than the tolerance is no part.
    const auto area = [&](double x) { return std::fabs(x) <= 1e-6 ? 0 : x; };
    {
      SCOPED_TRACE("unite");
      ExpectRegion(CRefPtr<CPolygon>(op.Unite(a, b)), area(want.unite), circles, pair.touching, pair.relative);
    }
    {
      SCOPED_TRACE("intersect");
      ExpectRegion(CRefPtr<CPolygon>(op.Intersect(a, b)), area(want.intersect), circles, pair.touching, pair.relative);
    }
    {
      SCOPED_TRACE("subtract");
      ExpectRegion(CRefPtr<CPolygon>(op.Subtract(a, b)), area(want.subtract), circles, pair.touching, pair.relative);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Found, BooleanFoundFaults, ::testing::ValuesIn(kPairs), CaseName());

}  // namespace
}  // namespace kora::test
