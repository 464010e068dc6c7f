/*
 * Exercises FindCurveContacts, which reports where two curves cross, touch or run together, on
 * pairs of lines, arcs, ellipses and a spline. Most tests are tables of curve factories with the
 * expected contact points and overlap count, and Check runs such an entry in both argument orders,
 * since swapping the curves must not change the geometry found. The randomised huge-radius test,
 * the broken-input test and the spline test call the function directly, because they count
 * failures, empty results or sign changes instead of comparing listed points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/predicates/CurveCrossing.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {

using kora::kPi;
// The table entries are built around this value: a gap of 5e-7 must count as touching and one of
// 2e-6 must not, so changing it changes what they should expect.
constexpr double kTol = 1e-6;

// The size of points is checked too, so an overlap must list both its ends and an isolated contact
// one point.
struct Case {
  std::string name;
  // Factories that allocate a new curve per call; Check hands the result to a CRefPtr, so they
  // must not return a shared or stack object.
  std::function<CCurve2d*()> a, b;
  int overlaps;
  std::vector<CVec2d> points;  // every contact's point (an overlap's start or end)
};

CCurve2d* Line(double x0, double y0, double x1, double y1) { return new CLine2d({x0, y0}, {x1, y1}); }
// Angles are in radians, with s = 1 for counter-clockwise and -1 for clockwise. Equal angles give
// the full circle, and a1 may be below a0: from kPi to 0 with s = 1 is the lower half.
CCurve2d* Arc(double cx, double cy, double r, double a0, double a1, int s = 1) {
  return new CArc2d({cx, cy}, r, a0, a1, s);
}

// Accepts either end of an overlap, so a table entry need not say which end is reported as the
// start.
bool NearAny(const CVec2d& p, const std::vector<CCurveContact>& contacts, double tol) {
  for (const CCurveContact& c : contacts)
    if (c.point.Distance(p) <= tol || (c.overlap && c.endPoint.Distance(p) <= tol)) return true;
  return false;
}

// The count comparison rules out surplus contacts and NearAny rules out absent ones, so together
// they pin the result without fixing its order.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  CRefPtr<CCurve2d> a(c.a()), b(c.b());
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order == 0 ? "a, b" : "b, a");
    const CCurve2d& x = order == 0 ? *a : *b;
    const CCurve2d& y = order == 0 ? *b : *a;
    std::vector<CCurveContact> contacts(1);  // appended to, not cleared
    const int n = FindCurveContacts(x, y, kTol, contacts);
    // The return value counts just the newly added contacts, hence the one extra for the element
    // put in beforehand. A mismatch leaves Check at once, so the swapped order is then not tried.
    ASSERT_EQ(n + 1, static_cast<int>(contacts.size()));
    contacts.erase(contacts.begin());
    int overlaps = 0;
    for (const CCurveContact& k : contacts) {
      overlaps += k.overlap;
      // The parameters name the point on both curves.
      EXPECT_LT(x.GetPoint(k.ta).Distance(k.point), 2 * kTol);
      // Curves up to kTol apart may count as touching, so one point need not lie exactly on both;
      // twice the tolerance leaves room for that gap.
      EXPECT_LT(y.GetPoint(k.tb).Distance(k.point), 2 * kTol);
      if (k.overlap) {
        EXPECT_LT(x.GetPoint(k.taEnd).Distance(k.endPoint), 2 * kTol);
        EXPECT_LT(y.GetPoint(k.tbEnd).Distance(k.endPoint), 2 * kTol);
      }
    }
    EXPECT_EQ(overlaps, c.overlaps);
    // An isolated contact accounts for one listed point and an overlap for two. With two common
    // arc pieces n = 2 and overlaps = 2, which gives 4 points.
    EXPECT_EQ(static_cast<size_t>(n - overlaps + 2 * overlaps), c.points.size());
    for (const CVec2d& p : c.points) EXPECT_TRUE(NearAny(p, contacts, 1e-5)) << p.x << ", " << p.y;
    // Contacts come sorted by the parameter on the first curve, whichever curve that is.
    for (size_t i = 1; i < contacts.size(); ++i) EXPECT_LE(contacts[i - 1].ta, contacts[i].ta);
  }
}

}  // namespace

TEST(CurveCrossing, LineLine) {
  // The shallow crossing and a's end both qualify as contacts but must merge into one. The nearly
  // collinear pair crosses at x = 5, yet stays within 1e-7 over its whole length, so it has to be
  // reported as an overlap from x = 2 to 8 and not as a crossing.
  const Case cases[] = {
      {"cross", [] { return Line(0, 0, 2, 2); }, [] { return Line(0, 2, 2, 0); }, 0, {{1, 1}}},
      {"parallel apart", [] { return Line(0, 0, 1, 0); }, [] { return Line(0, 1, 1, 1); }, 0, {}},
      {"collinear overlap", [] { return Line(0, 0, 3, 0); }, [] { return Line(5, 0, 1, 0); }, 1, {{1, 0}, {3, 0}}},
      {"end to end", [] { return Line(0, 0, 1, 0); }, [] { return Line(1, 0, 2, 0); }, 0, {{1, 0}}},
      {"collinear apart", [] { return Line(0, 0, 1, 0); }, [] { return Line(1.1, 0, 2, 0); }, 0, {}},
      {"T", [] { return Line(0, 0, 2, 0); }, [] { return Line(1, 0, 1, 1); }, 0, {{1, 0}}},
      {"corner", [] { return Line(0, 0, 2, 0); }, [] { return Line(2, 0, 2, 1); }, 0, {{2, 0}}},
      {"near miss within tolerance", [] { return Line(0, 0, 1, 0); }, [] { return Line(1 + 5e-7, -1, 1 + 5e-7, 1); },
       0, {{1, 0}}},
      {"miss", [] { return Line(0, 0, 1, 0); }, [] { return Line(1 + 2e-6, -1, 1 + 2e-6, 1); }, 0, {}},
      // The crossing lies 1e-3 before a's end, which is 1e-7 from b.
      {"shallow crossing is one contact", [] { return Line(0, 0, 10, 0); },
       [] { return Line(9, 0.999e-4, 11, -1.001e-4); }, 0, {{9.999, 0}}},
      {"nearly collinear overlap", [] { return Line(0, 0, 10, 0); }, [] { return Line(2, 1e-7, 8, -1e-7); }, 1,
       {{2, 0}, {8, 0}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(CurveCrossing, LineArc) {
  const auto upper = [] { return Arc(0, 0, 1, 0, kPi); };
  // Half the chord that y = 0.5 cuts from the unit circle: sqrt(1 - 0.25).
  const double h = std::sqrt(0.75);
  // The secant at 1 - 5e-7 really cuts the circle twice, at about x = -0.001 and 0.001, but the
  // arc between stays within tolerance of the line. One contact in the middle is expected, the
  // same answer as for the tangent.
  const Case cases[] = {
      {"two crossings", [] { return Line(-2, 0.5, 2, 0.5); }, upper, 0, {{-h, 0.5}, {h, 0.5}}},
      {"tangent", [] { return Line(-2, 1, 2, 1); }, upper, 0, {{0, 1}}},
      {"tangent within tolerance", [] { return Line(-2, 1 + 5e-7, 2, 1 + 5e-7); }, upper, 0, {{0, 1}}},
      {"secant just inside", [] { return Line(-2, 1 - 5e-7, 2, 1 - 5e-7); }, upper, 0, {{0, 1}}},
      {"apart", [] { return Line(-2, 2, 2, 2); }, upper, 0, {}},
      {"off the arc's range", [] { return Line(-2, -0.5, 2, -0.5); }, upper, 0, {}},
      {"one crossing", [] { return Line(0, 0.5, 0, 3); }, upper, 0, {{0, 1}}},
      {"touching ends", [] { return Line(1, 0, 3, 0); }, upper, 0, {{1, 0}}},
      {"line end on the arc", [] { return Line(0, 3, 0, 1); }, upper, 0, {{0, 1}}},
      {"full circle", [] { return Line(-3, 0, 3, 0); }, [] { return Arc(0, 0, 1, 0, 0); }, 0, {{-1, 0}, {1, 0}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(CurveCrossing, ArcArc) {
  // Unit circles one apart meet at x = 0.5 and y = ±sqrt(1 - 0.25), which is 60 degrees either way
  // on the first circle. An arc ending at kPi / 4 therefore stops short of them.
  const double h = std::sqrt(0.75);
  // For two common pieces, one arc covers 0 to 270 degrees and the other 180 through 360 to 90, so
  // they share 180 to 270 and 0 to 90. The halves of a circle share no more than their end points,
  // which makes two contacts and no overlap.
  const Case cases[] = {
      {"crossing circles", [] { return Arc(0, 0, 1, 0, 0); }, [] { return Arc(1, 0, 1, 0, 0); }, 0,
       {{0.5, h}, {0.5, -h}}},
      {"outer tangent", [] { return Arc(0, 0, 1, 0, 0); }, [] { return Arc(2, 0, 1, 0, 0, -1); }, 0, {{1, 0}}},
      {"inner tangent", [] { return Arc(0, 0, 2, 0, 0); }, [] { return Arc(1, 0, 1, 0, 0); }, 0, {{2, 0}}},
      {"inner tangent within tolerance", [] { return Arc(0, 0, 2, 0, 0); },
       [] { return Arc(1 - 5e-7, 0, 1, 0, 0); }, 0, {{2, 0}}},
      {"concentric", [] { return Arc(0, 0, 1, 0, 0); }, [] { return Arc(0, 0, 2, 0, 0); }, 0, {}},
      {"crossing off the ranges", [] { return Arc(0, 0, 1, 0, kPi / 4); }, [] { return Arc(1, 0, 1, kPi, 1.25 * kPi); },
       0, {}},
      {"common piece", [] { return Arc(0, 0, 1, 0, kPi); }, [] { return Arc(0, 0, 1, kPi / 2, 1.5 * kPi); }, 1,
       {{0, 1}, {-1, 0}}},
      {"opposite senses", [] { return Arc(0, 0, 1, 0, kPi); }, [] { return Arc(0, 0, 1, kPi, 0, -1); }, 1,
       {{1, 0}, {-1, 0}}},
      {"halves of a circle touch twice", [] { return Arc(0, 0, 1, 0, kPi); }, [] { return Arc(0, 0, 1, kPi, 0); }, 0,
       {{1, 0}, {-1, 0}}},
      {"two common pieces", [] { return Arc(0, 0, 1, 0, 1.5 * kPi); }, [] { return Arc(0, 0, 1, kPi, 0.5 * kPi); },
       2, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
      {"end to end", [] { return Arc(0, 0, 1, 0, kPi / 2); }, [] { return Arc(0, 2, 1, -kPi / 2, 0); }, 0, {{0, 1}}},
  };
  for (const Case& c : cases) Check(c);
}

// A huge circle through a small one, well away from tangency: two
// crossings whichever arc comes first, each on both circles.
TEST(CurveCrossing, ArcArcWithOneHugeRadiusInEitherOrder) {
  // A fixed seed repeats the same 2000 pairs on each run.
  bench::SplitMix64 rng{20};
  int missed = 0, off = 0;
  for (int k = 0; k < 2000; ++k) {
    const double r = rng.Uniform(0.5, 5), big = std::pow(10.0, rng.Uniform(5, 9));
    // The big circle passes within 0.8 r of the small one's centre. Tangency would be at a full r,
    // so two distinct crossings are certain.
    const double toward = rng.Uniform(-kPi, kPi), dist = big + r * rng.Uniform(-0.8, 0.8);
    const CVec2d small(rng.Uniform(-100, 100), rng.Uniform(-100, 100));
    // Placing the big centre opposite to toward makes the small circle lie at angle toward as seen
    // from it, in the middle of arc b.
    const CVec2d centre = small - CVec2d(std::cos(toward), std::sin(toward)) * dist;
    // This angle spans 10 r of arc length to either side, enough to hold both crossings: r = 1 and
    // big = 1e5 give 1e-4 radians, or 10 units.
    const double half = 10 * r / big;
    const CRefPtr<CCurve2d> a(Arc(small.x, small.y, r, 0, 0, rng.Uni() < 0.5 ? 1 : -1));
    const CRefPtr<CCurve2d> b(Arc(centre.x, centre.y, big, toward - half, toward + half));
    for (int order = 0; order < 2; ++order) {
      const CCurve2d& x = order == 0 ? *a : *b;
      const CCurve2d& y = order == 0 ? *b : *a;
      std::vector<CCurveContact> contacts;
      missed += FindCurveContacts(x, y, kTol, contacts) != 2;
      // Near 1e9 neighbouring doubles are about 1.2e-7 apart, so kTol leaves room for just a few
      // rounding steps here.
      for (const CCurveContact& c : contacts)
        off += std::fabs(c.point.Distance(small) - r) > kTol || std::fabs(c.point.Distance(centre) - big) > kTol ||
               x.GetPoint(c.ta).Distance(c.point) > kTol || y.GetPoint(c.tb).Distance(c.point) > kTol;
    }
  }
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(off, 0);
}

TEST(CurveCrossing, OtherKindsNumerically) {
  // Semi-axes 2 and 1, whole because the end angles are equal. At y = 0.5 it has x = ±2 sqrt(0.75)
  // = ±sqrt(3).
  const auto ellipse = [] { return new CEllipse2d({0, 0}, {1, 0}, 2, 1, 0, 0); };
  const Case cases[] = {
      {"line through", [] { return Line(-3, 0.5, 3, 0.5); }, ellipse, 0,
       {{-std::sqrt(3.0), 0.5}, {std::sqrt(3.0), 0.5}}},
      {"tangent line", [] { return Line(-3, 1, 3, 1); }, ellipse, 0, {{0, 1}}},
      {"apart", [] { return Line(-3, 1.1, 3, 1.1); }, ellipse, 0, {}},
      {"inscribed circle", [] { return Arc(0, 0, 1, 0, 0); }, ellipse, 0, {{0, 1}, {0, -1}}},
      {"upper half on the whole", [] { return new CEllipse2d({0, 0}, {1, 0}, 2, 1, 0, kPi); }, ellipse, 1,
       {{2, 0}, {-2, 0}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(CurveCrossing, BrokenCurvesHaveNoContacts) {
  std::vector<CCurveContact> contacts;
  CLine2d good({0, 0}, {1, 1});
  // Lies on the middle of good, so the empty answer must come from its zero length and not from
  // distance.
  CLine2d point({0.5, 0.5}, {0.5, 0.5});
  CLine2d nan({NAN, 0}, {1, 0});
  // Start and end coincide, at the end point of good.
  CArc2d flat({1, 1}, {1, 1}, 1.0, CArc2d::ArcCCW);
  EXPECT_EQ(FindCurveContacts(good, point, kTol, contacts), 0);
  EXPECT_EQ(FindCurveContacts(nan, good, kTol, contacts), 0);
  EXPECT_EQ(FindCurveContacts(good, flat, kTol, contacts), 0);
  EXPECT_EQ(FindCurveContacts(good, good, NAN, contacts), 0);
  EXPECT_TRUE(contacts.empty());
}

TEST(CurveCrossing, SplineAgainstLineFindsEverySignChange) {
  const CNurbsCurve2d spline(3, {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4}, {1, 1.5, 0.8, 1, 1.2, 1},
                             {{-8, -3}, {-4, 6}, {0, -5}, {3, 4}, {6, -2}, {9, 5}});
  for (double y : {0.0, 1.0, -1.5}) {
    SCOPED_TRACE(y);
    // The weights are positive, so the spline stays within its control points' x range of -8 to 9,
    // and this line reaches past it on both sides.
    const CLine2d line({-20, y}, {20, y});
    int changes = 0;
    double prev = spline.StartPoint().y - y;
    for (int k = 1; k <= 4000; ++k) {
      const double d = spline.GetPoint(spline.StartT() + (spline.EndT() - spline.StartT()) * k / 4000).y - y;
      // A sample of exactly zero counts as not positive, so a crossing that hits a sample is still
      // counted once.
      changes += (d > 0) != (prev > 0);
      prev = d;
    }
    // Keeps the comparison below from passing with zero on both sides.
    EXPECT_GE(changes, 1);
    std::vector<CCurveContact> contacts;
    EXPECT_EQ(FindCurveContacts(spline, line, kTol, contacts), changes);
    for (const CCurveContact& c : contacts) {
      EXPECT_NEAR(c.point.y, y, kTol);
      EXPECT_LT(spline.GetPoint(c.ta).Distance(c.point), kTol);
    }
  }
}
