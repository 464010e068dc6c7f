// Operand pairs on which generated input once found the Booleans wrong,
// checked against the independent reference in both argument orders.
#include <algorithm>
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
  // Of the areas too: where the engine joins two sides within the tolerance
  // of each other, a side may move by up to the tolerance along its length.
  double absolute = 0;
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

// The turned copy of a region about the origin.
CRefPtr<CPolygon> Turned(CRefPtr<CPolygon> p, double angle) {
  p->Rotate({0, 0}, angle);
  return p;
}

// A tip of 0.023 rad ending at the origin, and the slope of a line that
// crosses it where it is thinner than the tolerance, through (kTipCut, 0).
constexpr double kTipSlope = 0.0115, kTipLine = 0.10033467208545055, kTipCut = 7.7e-6;
CLoop* ThinTip() { return Loop({{0, 0}, {1, -kTipSlope}, {1, kTipSlope}}); }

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
    // A line crosses a tip 0.023 wide at 7.7e-6 from its end, where the tip
    // is 1.6e-7 wide: the crossings lie 1.8e-6 apart along the line, each
    // within the tolerance of the tip's other side.
    {"line across a tip thinner than the tolerance", [] { return Region({ThinTip()}); },
     [] { return Region({Loop({{kTipCut - 1, -kTipLine}, {kTipCut + 1, -1}, {kTipCut + 1, kTipLine}})}); }, 1e-9, false, 1e-6},
    // The same line across a notch as thin: the parts of the region on
    // either side of the notch come within the tolerance of each other
    // along it.
    {"line across a notch thinner than the tolerance",
     [] { return Region({Loop({{-1, -1}, {1, -1}, {1, -kTipSlope}, {0, 0}, {1, kTipSlope}, {1, 1}, {-1, 1}})}); },
     [] { return Region({Loop({{kTipCut - 1, -kTipLine}, {kTipCut + 1, -1}, {kTipCut + 1, kTipLine}})}); }, 1e-9, false, 1e-6},
    // A tip's end 3e-7 from a line it runs along at 0.065 rad: the union's
    // bay between the two would close there into a hole touching the outer loop.
    {"tip ending within the tolerance of a line", [] { return Region({Rect(-1, -1, 1, 3e-7)}); },
     [] {
       const CVec2d lower(std::cos(0.065), std::sin(0.065)), upper(std::cos(0.077), std::sin(0.077));
       return Region({Loop({{0, 6e-7}, {lower.x, lower.y + 6e-7}, {0.9, -0.5}, {1.5, 1}, {upper.x, upper.y + 6e-7}})});
     }, 1e-9, false, 1e-6},
    // Two tips thinner than the tolerance over 2.4e-3 and 2.3e-3 of their
    // length, 0.1 rad apart, the second crossing the first near its own neck
    // where the first is 3.5e-6 wide: the first's sides cross the second's
    // thin stretch at its end, and only beyond their crossings is there room
    // for its neck, which turns sides 0.48 long.
    {"tip crossing another near its neck",
     [] {
       return Region({Loop({{0.029678677354, -0.489786886123}, {0.060627849802, -0.996680936276},
                            {0.031045024394, -0.508827572863}})});
     },
     [] {
       return Region({Loop({{0.079215781235, -0.511938049409}, {0.060022962817, -0.990484353362},
                            {0.079689171654, -0.505503696191}})});
     }, 1e-9, false, 5e-7},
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
    const auto relative = [&](double x) { return std::max(pair.relative, pair.absolute / std::max(std::fabs(x), 1e-300)); };
    {
      SCOPED_TRACE("unite");
      ExpectRegion(CRefPtr<CPolygon>(op.Unite(a, b)), area(want.unite), circles, pair.touching,
                   relative(want.unite));
    }
    {
      SCOPED_TRACE("intersect");
      ExpectRegion(CRefPtr<CPolygon>(op.Intersect(a, b)), area(want.intersect), circles, pair.touching,
                   relative(want.intersect));
    }
    {
      SCOPED_TRACE("subtract");
      ExpectRegion(CRefPtr<CPolygon>(op.Subtract(a, b)), area(want.subtract), circles, pair.touching,
                   relative(want.subtract));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Found, BooleanFoundFaults, ::testing::ValuesIn(kPairs), CaseName());

}  // namespace
}  // namespace kora::test
