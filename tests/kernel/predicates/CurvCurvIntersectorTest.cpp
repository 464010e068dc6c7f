/*
 * Tests CCurvCurvIntersector against answers known in closed form or found by sampling. Intersect
 * yields a linked list that a Records object owns and frees; CheckList verifies the general rules
 * of such a list and returns its overlap length. IntersectEx, which can prolong either curve,
 * fills a vector of points and returns a code. The tables hold functions that create curves, and
 * their loops put the new curves into CRefPtr before use. Expected points follow the parameter of
 * the first curve, so swapping the curves of a case can change their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {

using kora::kPi;
constexpr double kTol = 1e-6;

CCurve2d* Line(double x0, double y0, double x1, double y1) { return new CLine2d({x0, y0}, {x1, y1}); }
// Angles are in radians, and equal start and end angles stand for a full circle. A sense of -1
// runs clockwise from a0 to a1. The caller takes over the new object.
CCurve2d* Arc(double cx, double cy, double r, double a0, double a1, int s = 1) {
  return new CArc2d({cx, cy}, r, a0, a1, s);
}
double Deg(double d) { return d * kPi / 180; }

// Owns the list that Intersect stores in head. Keep a single Records per list, since a copy would
// clear the same nodes again in its destructor. The count is not derived from the list: tests that
// use CheckList must first store Intersect's return value there, so that the two can be compared.
struct Records {
  CCurvCurvInt* head = nullptr;
  int count = 0;
  ~Records() { CCurvCurvIntersector::ClearCurvCurvInt(head); }
  std::vector<const CCurvCurvInt*> All() const {
    std::vector<const CCurvCurvInt*> v;
    for (const CCurvCurvInt* r = head; r; r = r->next) v.push_back(r);
    return v;
  }
};

// What every list must satisfy: the count, parameters naming the points on
// both curves inside their ranges, ascending order along a, and overlaps
// whose middles lie on both curves. Returns the total overlap length on a.
double CheckList(const CCurve2d& a, const CCurve2d& b, const Records& list) {
  const auto records = list.All();
  EXPECT_EQ(static_cast<int>(records.size()), list.count);
  // The range test allows 1e-9 for rounding in the parameter, while the distance allows twice
  // kTol, because a reported point may sit slightly off both curves when they meet within
  // tolerance rather than exactly.
  const auto on = [](const CCurve2d& c, double t, const CVec2d& p) {
    EXPECT_TRUE(c.GetRange().Contains(t, 1e-9)) << t;
    EXPECT_LT(c.GetPoint(t).Distance(p), 2 * kTol);
  };
  double overlap = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const CCurvCurvInt& r = *records[i];
    on(a, r.first.paramA, r.first.point);
    on(b, r.first.paramB, r.first.point);
    if (i > 0) {
      EXPECT_LE(records[i - 1]->first.paramA, r.first.paramA);
    }
    if (!r.overlap) continue;
    EXPECT_TRUE(r.tangent);
    on(a, r.second.paramA, r.second.point);
    on(b, r.second.paramB, r.second.point);
    EXPECT_EQ(r.rangeA.lo, r.first.paramA);
    EXPECT_EQ(r.rangeA.hi, r.second.paramA);
    // Range B is ordered by value even where b runs against a, so its lo need not belong to the
    // first point. That is why it is not compared with paramB as range A is with paramA.
    EXPECT_LE(r.rangeB.lo, r.rangeB.hi);
    // Two curves can meet at both ends of a stretch and still part in between, as an arc and its
    // chord do, so the middle is tested as well.
    const CVec2d middle = a.GetPoint(r.rangeA.Middle());
    EXPECT_LT(b.GetPoint(b.GetNearestT(middle)).Distance(middle), 2 * kTol);
    // The parameter of a line or arc is its length, so the parameter span adds up directly. A
    // quarter of a circle of radius 2 contributes 2 · π/2 = π, not π/2.
    overlap += r.rangeA.Length();
  }
  return overlap;
}

// The members a and b create fresh curves on each call, so cases share no curve objects. An
// overlap counts as one entry in points, given by its starting point along a.
struct Case {
  std::string name;
  std::function<CCurve2d*()> a, b;
  std::vector<CVec2d> points;  // first points of the records, in order along a
  double overlap;              // total overlap length on a
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  CRefPtr<CCurve2d> a(c.a()), b(c.b());
  CCurvCurvIntersector x;
  Records list;
  list.count = x.Intersect(a.get(), b.get(), &list.head);
  EXPECT_NEAR(CheckList(*a, *b, list), c.overlap, 1e-9);
  const auto records = list.All();
  // The assertion ends Check on a size mismatch, which keeps the loop below from indexing past the
  // expected points.
  ASSERT_EQ(records.size(), c.points.size());
  for (size_t i = 0; i < records.size(); ++i) EXPECT_LT(records[i]->first.point.Distance(c.points[i]), 1e-5) << i;
}

}  // namespace

TEST(CurvCurvIntersector, RecordsOfLinesAndArcs) {
  const double h = std::sqrt(0.75);
  const auto circle = [] { return Arc(0, 0, 1, 0, 0); };
  // In the collinear case a covers x from 0 to 3 and b runs from 5 back to 1. They share 1 to 3,
  // so the record starts at (1, 0), the end met first along a, and the overlap is 2. Two full
  // circles with different starts also overlap completely, but a's record is split where b starts:
  // with b starting at 90 degrees, the records begin at (1, 0) and (0, 1) and together measure 2π.
  const Case cases[] = {
      {"lines cross", [] { return Line(0, 0, 2, 2); }, [] { return Line(0, 2, 2, 0); }, {{1, 1}}, 0},
      {"collinear overlap against a", [] { return Line(0, 0, 3, 0); }, [] { return Line(5, 0, 1, 0); }, {{1, 0}}, 2},
      {"lines touch end to end", [] { return Line(0, 0, 1, 0); }, [] { return Line(1, 0, 1, 1); }, {{1, 0}}, 0},
      {"nearly parallel, apart", [] { return Line(0, 0, 10, 0); }, [] { return Line(0, 1e-5, 10, 2e-5); }, {}, 0},
      {"line through circle, ordered along a", [] { return Line(3, 0.5, -3, 0.5); }, circle, {{h, 0.5}, {-h, 0.5}},
       0},
      {"line tangent within tolerance once", [] { return Line(-2, 1 + 5e-7, 2, 1 + 5e-7); }, circle, {{0, 1}}, 0},
      {"circle through line, ordered along a", circle, [] { return Line(-3, 0.5, 3, 0.5); }, {{h, 0.5}, {-h, 0.5}}, 0},
      {"arcs cross twice", circle, [] { return Arc(1, 0, 1, 0, 0); }, {{0.5, h}, {0.5, -h}}, 0},
      {"arcs tangent outside", circle, [] { return Arc(2, 0, 1, 0, 0, -1); }, {{1, 0}}, 0},
      {"arcs disjoint", circle, [] { return Arc(5, 0, 1, 0, 0); }, {}, 0},
      {"arcs touch at ends", [] { return Arc(0, 0, 1, 0, kPi / 2); }, [] { return Arc(0, 2, 1, -kPi / 2, 0); },
       {{0, 1}}, 0},
      {"co-circular piece", [] { return Arc(0, 0, 1, 0, kPi); }, [] { return Arc(0, 0, 1, kPi / 2, 1.5 * kPi); },
       {{0, 1}}, kPi / 2},
      {"opposite senses", [] { return Arc(0, 0, 2, 0, kPi); }, [] { return Arc(0, 0, 2, kPi, kPi / 2, -1); },
       {{0, 2}}, kPi},
      // A full circle starting at angle 0 against an arc across that angle:
      // the common stretch is its two ends, at the start and at the end of a.
      {"full circle against an arc over its seam", circle, [] { return Arc(0, 0, 1, Deg(-30), Deg(30)); },
       {{1, 0}, {std::cos(Deg(-30)), std::sin(Deg(-30))}}, Deg(60)},
      // The reverse: all of a, split where b's parameter jumps.
      {"arc over the seam of a full circle", [] { return Arc(0, 0, 1, Deg(-30), Deg(30)); }, circle,
       {{std::cos(Deg(-30)), std::sin(Deg(-30))}, {1, 0}}, Deg(60)},
      {"equal full circles", circle, circle, {{1, 0}}, 2 * kPi},
      {"full circles of other starts", circle, [] { return Arc(0, 0, 1, Deg(90), Deg(90)); }, {{1, 0}, {0, 1}},
       2 * kPi},
      {"clockwise full circle against a ccw one", circle, [] { return Arc(0, 0, 1, Deg(45), Deg(45), -1); },
       {{1, 0}, {std::cos(Deg(45)), std::sin(Deg(45))}}, 2 * kPi},
  };
  for (const Case& c : cases) Check(c);
}

TEST(CurvCurvIntersector, EllipseAndSplineAgainstClosedForms) {
  // Ellipse x²/4 + y² = 1 against y = 0.5: x = ±√3.
  const auto ellipse = [] { return new CEllipse2d({0, 0}, {1, 0}, 2, 1, 0, 2 * kPi); };
  // The parabola y = x(1 − x) on [0, 1] as a quadratic spline.
  const auto parabola = [] {
    // With equal weights these control points give x = t and y = 2t(1 − t) · 0.5 = t(1 − t). The
    // middle control point is at height 0.5, twice the curve's top of 0.25, which the tangent case
    // below touches.
    return new CNurbsCurve2d(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{0, 0}, {0.5, 0.5}, {1, 0}});
  };
  // This is the smaller root, (1 − √0.6) / 2 ≈ 0.1127; by symmetry the other is 1 − r ≈ 0.8873.
  const double r = (1 - std::sqrt(1 - 4 * 0.1)) / 2;  // x(1 − x) = 0.1
  const Case cases[] = {
      {"ellipse and line", ellipse, [] { return Line(3, 0.5, -3, 0.5); },
       {{std::sqrt(3.0), 0.5}, {-std::sqrt(3.0), 0.5}}, 0},
      {"line tangent to ellipse", [] { return Line(-3, 1, 3, 1); }, ellipse, {{0, 1}}, 0},
      {"line and parabola", [] { return Line(-1, 0.1, 2, 0.1); }, parabola, {{r, 0.1}, {1 - r, 0.1}}, 0},
      {"parabola and line", parabola, [] { return Line(2, 0.1, -1, 0.1); }, {{r, 0.1}, {1 - r, 0.1}}, 0},
      {"line tangent to parabola", [] { return Line(-1, 0.25, 2, 0.25); }, parabola, {{0.5, 0.25}}, 0},
  };
  for (const Case& c : cases) Check(c);
}

// Crossings of a wavy spline with a line, against dense sampling of the
// sign of the spline's height above the line.
TEST(CurvCurvIntersector, SplineCrossingsMatchSampling) {
  // Degree 3 with 7 control points needs 7 + 3 + 1 = 11 knots. The knots run from 0 to 4, which is
  // the parameter span sampled below.
  CNurbsCurve2d wave(3, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, {1, 2, 1, 1, 2, 1, 1},
                     {{0, 0}, {1, 2}, {2, -2}, {3, 2}, {4, -2}, {5, 2}, {6, 0}});
  // The line reaches from x = -1 to 7, beyond the spline's 0 to 6, so no crossing is lost at the
  // ends of the line.
  CLine2d line({-1, 0.3}, {7, 0.1});
  int changes = 0;
  double prev = 0;
  for (int i = 0; i <= 40000; ++i) {
    const CVec2d p = wave.GetPoint(4.0 * i / 40000);
    const double side = line.Dir().Cross(p - line.Pos());
    // The first sample has no predecessor, hence the test on i. A height of exactly zero counts as
    // not positive, so a crossing that lands on a sample is still counted once.
    if (i > 0 && (side > 0) != (prev > 0)) ++changes;
    prev = side;
  }
  CCurvCurvIntersector x;
  Records list;
  list.count = x.Intersect(&line, &wave, &list.head);
  CheckList(line, wave, list);
  EXPECT_EQ(list.count, changes);
  // Without this lower bound the test would also pass if the spline and the line did not cross and
  // both counts were zero.
  EXPECT_GE(changes, 4);
}

TEST(CurvCurvIntersector, BadInputMeetsNothing) {
  CLine2d good({0, 0}, {1, 1});
  // This point and the centre of the zero-radius arc below both lie on the good line, so the
  // expected count of 0 comes from their being degenerate and not from distance.
  CLine2d point({0.5, 0.5}, {0.5, 0.5});
  CLine2d nan({NAN, 0}, {1, 0});
  CLine2d inf({0, 0}, {INFINITY, 1});
  CArc2d zero({0.5, 0.5}, 0.0, 0, kPi);
  CCurvCurvIntersector x;
  for (const CCurve2d* bad : std::initializer_list<const CCurve2d*>{nullptr, &point, &nan, &inf, &zero}) {
    Records list;
    // The destructor of Records clears whatever head holds, so Intersect has to store null here
    // even when it rejects its input.
    list.head = reinterpret_cast<CCurvCurvInt*>(&x);  // overwritten, never read
    EXPECT_EQ(x.Intersect(&good, bad, &list.head), 0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(x.Intersect(bad, &good, &list.head), 0);
    // Starting with three entries shows that IntersectEx empties the vector on bad input.
    std::vector<CurvCurvIntExPoint> points(3);
    EXPECT_EQ(x.IntersectEx(bad, &good, true, true, points), kCurvCurvIntExNone);
    EXPECT_TRUE(points.empty());
  }
  // The line would overlap itself completely, so the 0 is due to the null output pointer.
  EXPECT_EQ(x.Intersect(&good, &good, nullptr), 0);
}

TEST(CurvCurvIntersector, DistanceTolerance) {
  CCurvCurvIntersector x;
  EXPECT_EQ(x.GetDistEpsilon(), g_DistEpsilon);
  CLine2d a({0, 0}, {1, 0}), b({0.5, 1e-3}, {0.5, 1});
  Records none, one;
  EXPECT_EQ(x.Intersect(&a, &b, &none.head), 0);
  // The setter returns the previous tolerance, so each call reveals what the one before it left.
  // The -1 call still returns 1e-2, showing that NAN was not stored, and the next Intersect
  // bridges the gap of 1e-3, showing that -1 was not stored either.
  EXPECT_EQ(x.SetDistEpsilon(1e-2), g_DistEpsilon);
  EXPECT_EQ(x.SetDistEpsilon(NAN), 1e-2);
  EXPECT_EQ(x.SetDistEpsilon(-1), 1e-2);
  EXPECT_EQ(x.Intersect(&a, &b, &one.head), 1);
  EXPECT_LT(one.head->first.point.Distance({0.5, 0}), 1e-2);
}

namespace {

// For an overlap code the two points are the ends of the common stretch; for a points code they
// are separate crossings. Both kinds are listed in order along a.
struct ExCase {
  std::string name;
  std::function<CCurve2d*()> a, b;
  bool extendA, extendB;
  int code;
  std::vector<CVec2d> points;
};

}  // namespace

TEST(CurvCurvIntersector, ProlongedIntersections) {
  const auto unit = [] { return Line(0, 0, 1, 0); };
  const double h = std::sqrt(0.75);
  const auto quarter = [] { return Arc(0, 0, 1, 0, kPi / 2); };
  // The nearly parallel line drops 1e-6 per unit from height 1, so it reaches y = 0 at x = 1e6.
  // When both collinear lines are prolonged, the reported stretch reaches from one given piece to
  // the other, here 0 to 4; with a alone prolonged it is b's own piece, 3 to 4. The continued
  // parabola at x = 1.5 has y = 1.5 · (−0.5) = −0.75.
  const ExCase cases[] = {
      // b needs a prolonged, b prolonged, or both.
      {"needs a: as given", unit, [] { return Line(2, -1, 2, 1); }, false, false, kCurvCurvIntExNone, {}},
      {"needs a: a", unit, [] { return Line(2, -1, 2, 1); }, true, false, kCurvCurvIntExPoints, {{2, 0}}},
      {"needs a: b", unit, [] { return Line(2, -1, 2, 1); }, false, true, kCurvCurvIntExNone, {}},
      {"needs a: both", unit, [] { return Line(2, -1, 2, 1); }, true, true, kCurvCurvIntExPoints, {{2, 0}}},
      {"needs b: a", unit, [] { return Line(0.5, 1, 0.5, 2); }, true, false, kCurvCurvIntExNone, {}},
      {"needs b: b", unit, [] { return Line(0.5, 1, 0.5, 2); }, false, true, kCurvCurvIntExPoints, {{0.5, 0}}},
      {"needs both: a", unit, [] { return Line(-2, 1, -2, 2); }, true, false, kCurvCurvIntExNone, {}},
      {"needs both: b", unit, [] { return Line(-2, 1, -2, 2); }, false, true, kCurvCurvIntExNone, {}},
      {"needs both: both", unit, [] { return Line(-2, 1, -2, 2); }, true, true, kCurvCurvIntExPoints, {{-2, 0}}},
      {"far crossing of nearly parallel lines", unit, [] { return Line(0, 1, 1, 1 - 1e-6); }, true, true,
       kCurvCurvIntExPoints, {{1e6, 0}}},
      {"parallel lines", unit, [] { return Line(0, 1, 1, 1); }, true, true, kCurvCurvIntExNone, {}},
      {"collinear: a over b", unit, [] { return Line(3, 0, 4, 0); }, true, false, kCurvCurvIntExOverlap,
       {{3, 0}, {4, 0}}},
      {"collinear: both over both", unit, [] { return Line(4, 0, 3, 0); }, true, true, kCurvCurvIntExOverlap,
       {{0, 0}, {4, 0}}},
      {"arc to circle", quarter, [] { return Line(-0.5, -2, -0.5, 2); }, true, false, kCurvCurvIntExPoints,
       {{-0.5, h}, {-0.5, -h}}},
      {"line to the arc", [] { return Line(-0.5, 0, -0.5, 0.1); }, [] { return Arc(0, 0, 1, kPi / 2, kPi); }, true,
       false, kCurvCurvIntExPoints, {{-0.5, h}}},
      {"both to circle and line", quarter, [] { return Line(-0.5, 0, -0.5, 0.1); }, true, true,
       kCurvCurvIntExPoints, {{-0.5, h}, {-0.5, -h}}},
      {"circles", quarter, [] { return Arc(1, 0, 1, kPi, 1.2 * kPi); }, true, true, kCurvCurvIntExPoints,
       {{0.5, h}, {0.5, -h}}},
      {"co-circular arcs become one circle", quarter, [] { return Arc(0, 0, 1, kPi, 1.5 * kPi); }, true, false,
       kCurvCurvIntExOverlap, {{-1, 0}, {0, -1}}},
      {"whole ellipse", [] { return new CEllipse2d({0, 0}, {1, 0}, 2, 1, 0, kPi); },
       [] { return Line(-3, -0.5, 3, -0.5); }, true, false, kCurvCurvIntExPoints,
       {{-std::sqrt(3.0), -0.5}, {std::sqrt(3.0), -0.5}}},
      // The parabola y = x(1 − x) continued past x = 1.
      {"spline continued", [] { return new CNurbsCurve2d(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{0, 0}, {0.5, 0.5}, {1, 0}}); },
       [] { return Line(1.5, -2, 1.5, 2); }, true, false, kCurvCurvIntExPoints, {{1.5, -0.75}}},
  };
  CCurvCurvIntersector x;
  for (const ExCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CCurve2d> a(c.a()), b(c.b());
    // The vector starts with two entries, so the cases that expect no points also show that old
    // contents are removed.
    std::vector<CurvCurvIntExPoint> points(2);
    EXPECT_EQ(x.IntersectEx(a.get(), b.get(), c.extendA, c.extendB, points), c.code);
    ASSERT_EQ(points.size(), c.points.size());
    // At (1e6, 0) the first bound grows to about 10 units, while the checks through paramA and
    // paramB stay at 1e-5. Those call GetPoint outside the curve's own range, for example at 2 on
    // a line of length 1.
    for (size_t i = 0; i < points.size(); ++i) {
      // Relative: a crossing far away is only as exact as the directions.
      EXPECT_LT(points[i].point.Distance(c.points[i]), 1e-5 * (1 + c.points[i].Length())) << i;
      // Parameters address the prolonged carriers.
      EXPECT_LT(a->GetPoint(points[i].paramA).Distance(points[i].point), 1e-5) << i;
      EXPECT_LT(b->GetPoint(points[i].paramB).Distance(points[i].point), 1e-5) << i;
      if (i > 0) {
        EXPECT_LE(points[i - 1].paramA, points[i].paramA);
      }
    }
  }
}

// A prolonged circle reports parameters within one turn from its start, so
// that callers can shift them by a full turn to either side.
TEST(CurvCurvIntersector, ProlongedArcParametersStayInOneTurn) {
  CArc2d arc({0, 0}, 2, Deg(100), Deg(170));
  CLine2d line({1, -5}, {1, 5});
  CCurvCurvIntersector x;
  std::vector<CurvCurvIntExPoint> points;
  // The line x = 1 meets the circle of radius 2 at 60 and 300 degrees, both outside the given arc.
  // Counted onward from its start at 100 degrees, they become 300 and 420.
  ASSERT_EQ(x.IntersectEx(&arc, &line, true, false, points), kCurvCurvIntExPoints);
  ASSERT_EQ(points.size(), 2u);
  for (const CurvCurvIntExPoint& p : points) {
    EXPECT_GE(p.paramA, arc.StartT());
    // One turn is the circumference, 2π times the radius 2, because arc parameters measure length.
    EXPECT_LE(p.paramA, arc.StartT() + 2 * kPi * 2);
  }
}

// Co-circular arcs of random starts, sweeps (full circles included) and
// senses: the overlaps must add up to the common length found by sampling,
// whichever seams the common stretches cross.
TEST(CurvCurvIntersector, CoCircularOverlapsMatchSampling) {
  bench::SplitMix64 rng{5};
  CCurvCurvIntersector x;
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const auto arc = [&] {
      const double a0 = 2 * kPi * (2 * rng.Uni() - 1), sweep = rng.Uni() < 0.2 ? 2 * kPi : 2 * kPi * rng.Uni();
      // With sense -1 the arc goes the other way round to the same end angle, so a sweep of 90
      // degrees leaves an arc of 270. The lengths below are therefore read from GetRange and not
      // from sweep.
      return CArc2d({1, 2}, 3, a0, a0 + sweep, rng.Uni() < 0.5 ? 1 : -1);
    };
    const CArc2d a = arc(), b = arc();
    const int n = 5000;
    int inside = 0;
    for (int k = 0; k < n; ++k) {
      const double t = a.StartT() + (k + 0.5) / n * a.GetRange().Length();
      // This relies on GetNearestT not clamping to b's range: a point of the circle beyond b must
      // give a parameter that Contains rejects, or it would count as shared.
      inside += b.GetRange().Contains(b.GetNearestT(a.GetPoint(t)));
    }
    const double sampled = a.GetRange().Length() * inside / n;
    Records list;
    list.count = x.Intersect(&a, &b, &list.head);
    // Two arcs of one circle share at most two separate stretches, and sampling misjudges each by
    // up to one step, hence two steps of tolerance.
    EXPECT_NEAR(CheckList(a, b, list), sampled, 2 * a.GetRange().Length() / n + 1e-6);
  }
}
