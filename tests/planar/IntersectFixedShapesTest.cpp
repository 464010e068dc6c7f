/*
 * Checks the intersect overloads that write at most two points into output arguments, for lines,
 * arcs, circles and shapes given by bare points. Each table entry wraps one overload in a lambda,
 * and a single loop runs it on freshly marked outputs and compares the type and both points. A
 * second test feeds pseudo-random segments to the four-point form and to the form taking line
 * objects, and requires the same answer from both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"
#include "tova/IntersectFunc2d.h"

using namespace kora;
using F = TovaIntersectFunc2d;

namespace {

using kora::kPi;
// Lies far from the coordinates used in the cases, so an output still holding it was not written.
const CVec2d kUntouched{77, 77};

// An output that the overload should leave alone, or does not have, is expected to stay at
// kUntouched.
struct ShapeCase {
  std::string name;
  // Runs one overload into p1 and p2.
  std::function<TovaIntersectType(CVec2d&, CVec2d&)> run;
  TovaIntersectType type;
  CVec2d p1, p2;
};

}  // namespace

TEST(IntersectFixedShapes, FirstTwoPointsIntoTheOutputs) {
  CRefPtr<CLine2d> horizontal(new CLine2d({-3, 0}, {3, 0})), vertical(new CLine2d({1, -3}, {1, 3})),
      high(new CLine2d({-3, 5}, {3, 5}));
  CRefPtr<CArc2d> circle(new CArc2d({0, 0}, 2, 0, 2 * kPi)), upper(new CArc2d({0, 0}, 2, 0, kPi));
  // The circle of radius 2 about the origin has y = ±√(4 − 1) at x = 1. The circles about (0, 0)
  // and (2, 0) also meet at x = 1, so they share this value.
  const double r = std::sqrt(3.0);
  // The lambdas capture the curves by reference, so these must outlive the table.
  const ShapeCase cases[] = {
      {"line, line, one output", [&](CVec2d& p, CVec2d&) { return F::intersect(horizontal, vertical, p, 1e-6); },
       IntersectOnePoint, {1, 0}, kUntouched},
      {"line, line: one point to both", [&](CVec2d& p, CVec2d& q) {
         return F::intersect(horizontal, vertical, p, q, 1e-6); }, IntersectOnePoint, {1, 0}, {1, 0}},
      {"line, line apart", [&](CVec2d& p, CVec2d& q) { return F::intersect(horizontal, high, p, q, 1e-6); },
       IntersectNone, kUntouched, kUntouched},
      {"line, null", [&](CVec2d& p, CVec2d& q) {
         // The cast gives the null a type, which selects the overload under test.
         return F::intersect(horizontal, static_cast<CLine2d*>(nullptr), p, q, 1e-6); }, IntersectNone, kUntouched,
       kUntouched},
      {"points and a line", [&](CVec2d& p, CVec2d&) { return F::intersect({1, -1}, {1, 1}, horizontal, p, 1e-6); },
       IntersectOnePoint, {1, 0}, kUntouched},
      {"points and a null line", [&](CVec2d& p, CVec2d&) {
         return F::intersect({1, -1}, {1, 1}, static_cast<CLine2d*>(nullptr), p, 1e-6); }, IntersectNone,
       kUntouched, kUntouched},
      {"four points", [&](CVec2d& p, CVec2d& q) { return F::intersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, p, q, 1e-6); },
       IntersectOnePoint, {1, 1}, {1, 1}},
      {"four points, collinear", [&](CVec2d& p, CVec2d& q) {
         // [0, 3] and [2, 5] share [2, 3], whose ends are the two outputs.
         return F::intersect({0, 0}, {3, 0}, {2, 0}, {5, 0}, p, q, 1e-6); }, IntersectOverlap, {2, 0}, {3, 0}},
      {"four points, one a point", [&](CVec2d& p, CVec2d& q) {
         // A segment of zero length meets nothing, even though its point lies inside the other
         // segment.
         return F::intersect({0, 0}, {0, 0}, {-1, 0}, {1, 0}, p, q, 1e-6); }, IntersectNone, kUntouched, kUntouched},
      {"line and arc", [&](CVec2d& p, CVec2d& q) { return F::intersect(horizontal, upper, p, q, 1e-6); },
       IntersectTwoPoints, {-2, 0}, {2, 0}},
      {"line and null arc", [&](CVec2d& p, CVec2d& q) {
         return F::intersect(horizontal, static_cast<CArc2d*>(nullptr), p, q, 1e-6); }, IntersectNone, kUntouched,
       kUntouched},
      {"line and circle", [&](CVec2d& p, CVec2d& q) { return F::intersect(vertical, {0, 0}, 2.0, p, q, 1e-6); },
       IntersectTwoPoints, {1, -r}, {1, r}},
      {"null line and circle", [&](CVec2d& p, CVec2d& q) {
         return F::intersect(static_cast<CLine2d*>(nullptr), {0, 0}, 2.0, p, q, 1e-6); }, IntersectNone, kUntouched,
       kUntouched},
      {"points and an arc by type", [&](CVec2d& p, CVec2d& q) {
         // Counterclockwise from (2, 0) to (−2, 0) with radius 2 is the upper half circle, so only
         // (1, r) is hit; the full circle in the next case gives both points.
         return F::intersect({1, -3}, {1, 3}, {2, 0}, {-2, 0}, CArc2d::ArcCCW, 2.0, p, q, 1e-6); },
       IntersectOnePoint, {1, r}, {1, r}},
      {"points and an arc", [&](CVec2d& p, CVec2d& q) { return F::intersect({1, -3}, {1, 3}, circle, p, q, 1e-6); },
       IntersectTwoPoints, {1, -r}, {1, r}},
      {"arc and arc", [&](CVec2d& p, CVec2d& q) {
         CRefPtr<CArc2d> other(new CArc2d({2, 0}, 2, 0, 2 * kPi));
         // The points follow the first circle from angle 0: 60° comes before 300°.
         return F::intersect(circle, other, p, q, 1e-6); }, IntersectTwoPoints, {1, r}, {1, -r}},
      {"two circles", [&](CVec2d& p, CVec2d& q) { return F::intersect({0, 0}, 2.0, {2, 0}, 2.0, p, q, 1e-6); },
       IntersectTwoPoints, {1, r}, {1, -r}},
      {"two circles apart", [&](CVec2d& p, CVec2d& q) { return F::intersect({0, 0}, 1.0, {5, 0}, 1.0, p, q, 1e-6); },
       IntersectNone, kUntouched, kUntouched},
      {"two arcs by type", [&](CVec2d& p, CVec2d& q) {
         // Both arcs are upper halves, about (0, 0) and (2, 0), so the lower meeting point (1, −r)
         // drops out.
         return F::intersect({2, 0}, {-2, 0}, CArc2d::ArcCCW, 2.0, {4, 0}, {0, 0}, CArc2d::ArcCCW, 2.0, p, q, 1e-6); },
       IntersectOnePoint, {1, r}, {1, r}},
  };
  for (const ShapeCase& c : cases) {
    CVec2d p1 = kUntouched, p2 = kUntouched;
    EXPECT_EQ(c.run(p1, p2), c.type) << c.name;
    EXPECT_NEAR(p1.x, c.p1.x, 1e-9) << c.name;
    EXPECT_NEAR(p1.y, c.p1.y, 1e-9) << c.name;
    EXPECT_NEAR(p2.x, c.p2.x, 1e-9) << c.name;
    EXPECT_NEAR(p2.y, c.p2.y, 1e-9) << c.name;
  }
}

TEST(IntersectFixedShapes, FourPointFormAgreesWithTheCore) {
  // The segment shortcut must answer as the core does on the same lines.
  uint64_t state = 11;
  const auto uni = [&state] {
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on. The shift keeps the
    // upper 53 bits, and dividing by 2^53 gives a double in [0, 1) without rounding.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < 2000; ++i) {
    // Braced initialisers are evaluated from left to right, so the order of the draws is fixed.
    CVec2d s1{uni(), uni()}, e1{uni(), uni()}, s2{uni(), uni()}, e2{uni(), uni()};
    if (i % 4 == 0) s2 = s1 + (e1 - s1) * uni();  // ends on the other segment
    if (i % 8 == 1) e2 = s1 + (e1 - s1) * 1.5;    // collinear
    CRefPtr<CLine2d> a(new CLine2d(s1, e1)), b(new CLine2d(s2, e2));
    CVec2d p1 = kUntouched, p2 = kUntouched, q1 = kUntouched, q2 = kUntouched;
    const TovaIntersectType fast = F::intersect(s1, e1, s2, e2, p1, p2, 1e-6);
    // A differing type ends the test here, since comparing points would then tell nothing.
    ASSERT_EQ(fast, F::intersect(a, b, q1, q2, 1e-6)) << i;
    // When nothing is met, all four points still hold the marker and the distances are 0, so this
    // also shows that neither form wrote.
    EXPECT_LE(p1.Distance(q1), 1e-9) << i;
    EXPECT_LE(p2.Distance(q2), 1e-9) << i;
  }
}
