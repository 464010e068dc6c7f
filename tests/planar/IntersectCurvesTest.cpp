/*
 * Checks how two curves meet, reported as a type together with points appended to the caller's
 * vector. A table covers separate, crossing, touching and overlapping curves, with points expected
 * in order along the first curve. Further tests cover the tolerance, degenerate and null input, a
 * variant that returns a new vector, the length of common pieces, and the common point nearest a
 * reference. Curves are made on the heap by small factories and owned through CRefPtr in the
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"
#include "support/ExpectPoint.h"
#include "tova/IntersectFunc2d.h"

using namespace kora;
using kora::testing::ExpectPoints;
using F = TovaIntersectFunc2d;

namespace {

using kora::kPi;
constexpr double kEps = 1e-9;

using Make = std::function<CCurve2d*()>;

// Returns a new curve that the caller must own.
CCurve2d* Line(CVec2d s, CVec2d e) { return new CLine2d(s, e); }
CCurve2d* Circle(CVec2d c, double r) { return new CArc2d(c, r, 0, 2 * kPi); }

// The curves are stored as factories, so the loop makes them anew when it reaches a case. The
// order of points depends on a: reversing a line reverses its expected points.
struct CoreCase {
  std::string name;
  Make a, b;
  double tol;
  TovaIntersectType type;
  std::vector<CVec2d> points;  // in order along a
};

}  // namespace

TEST(IntersectCore, ResultsByPointsAndOverlaps) {
  // For the overlap from (2, 0) to (3, 0), a second case runs a backward and expects (3, 0) first.
  // The short overlaps are 5e-7 long with a tolerance of 1e-9, so the intersector can still tell
  // their ends apart, yet they must be reported as one point.
  const CoreCase cases[] = {
      {"apart", [] { return Line({0, 0}, {1, 0}); }, [] { return Line({0, 1}, {1, 1}); }, 1e-6, IntersectNone, {}},
      {"cross", [] { return Line({0, 0}, {2, 2}); }, [] { return Line({0, 2}, {2, 0}); }, 1e-6, IntersectOnePoint,
       {{1, 1}}},
      {"line through circle, along the line", [] { return Line({3, 0}, {-3, 0}); }, [] { return Circle({0, 0}, 2); },
       1e-6, IntersectTwoPoints, {{2, 0}, {-2, 0}}},
      {"ellipse and circle, four crossings",
       [] { return new CEllipse2d({0, 0}, {1, 0}, 2, 1, 0, 2 * kPi); }, [] { return Circle({0, 0}, 1.5); }, 1e-6,
       IntersectMultiPoints, {}},
      {"collinear overlap gives both ends", [] { return Line({0, 0}, {3, 0}); }, [] { return Line({2, 0}, {5, 0}); },
       1e-6, IntersectOverlap, {{2, 0}, {3, 0}}},
      {"overlap against a, ends along a", [] { return Line({3, 0}, {0, 0}); }, [] { return Line({2, 0}, {5, 0}); },
       1e-6, IntersectOverlap, {{3, 0}, {2, 0}}},
      {"concentric equal arcs overlap", [] { return new CArc2d({0, 0}, 1, 0, kPi / 2); },
       [] { return new CArc2d({0, 0}, 1, kPi / 4, kPi); }, 1e-6, IntersectOverlap,
       {{std::sqrt(0.5), std::sqrt(0.5)}, {0, 1}}},
      // Shorter than g_DistEpsilon: one point, a's start before a's end before b's ends.
      {"short overlap: a's start", [] { return Line({0, 0}, {5e-7, 0}); }, [] { return Line({-1, 0}, {1, 0}); },
       kEps, IntersectOnePoint, {{0, 0}}},
      {"short overlap: a's end", [] { return Line({0, 0}, {1, 0}); }, [] { return Line({1 - 5e-7, 0}, {2, 0}); },
       kEps, IntersectOnePoint, {{1, 0}}},
      {"short overlap: b's start", [] { return Line({-1, 0}, {2, 0}); },
       [] { return Line({1, 0}, {1 + 5e-7, 0}); }, kEps, IntersectOnePoint, {{1, 0}}},
      {"tangent line touches once", [] { return Line({-1, 1}, {1, 1}); }, [] { return Circle({0, 0}, 1); }, 1e-6,
       IntersectOnePoint, {{0, 1}}},
  };
  for (const CoreCase& c : cases) {
    CRefPtr<CCurve2d> a(c.a()), b(c.b());
    std::vector<CVec2d> out;
    EXPECT_EQ(F::intersect(a, b, out, c.tol), c.type) << c.name;
    // The ellipse and circle cross at four symmetric points with x² = 5/3 and y² = 7/12; their
    // number is checked but not their positions.
    if (c.type == IntersectMultiPoints)
      EXPECT_EQ(out.size(), 4u) << c.name;
    else
      ExpectPoints(out, c.points, c.name);
  }
}

TEST(IntersectCore, AppendsAndCountsOnlyItsOwnPoints) {
  CRefPtr<CCurve2d> a(Line({-3, 0}, {3, 0})), circle(Circle({0, 0}, 2)), apart(Line({0, 5}, {1, 5}));
  // Shared by the calls below without clearing. The second call must still say two points although
  // the vector then holds four, so the type has to come from the points just added and not from
  // the vector's size.
  std::vector<CVec2d> out;
  EXPECT_EQ(F::intersect(a, circle, out, 1e-6), IntersectTwoPoints);
  EXPECT_EQ(F::intersect(a, circle, out, 1e-6), IntersectTwoPoints);
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(F::intersect(a, apart, out, 1e-6), IntersectNone);
  EXPECT_EQ(F::intersect(a, nullptr, out, 1e-6), IntersectNone);
  EXPECT_EQ(F::intersect(nullptr, a, out, 1e-6), IntersectNone);
  EXPECT_EQ(out.size(), 4u);
}

TEST(IntersectCore, TheToleranceDecidesNearMisses) {
  // The second line starts 1e-4 above the first: a miss at a tolerance of 1e-6 and a meeting at
  // 1e-3.
  CRefPtr<CCurve2d> a(Line({0, 0}, {1, 0})), b(Line({0.5, 1e-4}, {0.5, 1}));
  std::vector<CVec2d> out;
  EXPECT_EQ(F::intersect(a, b, out, 1e-6), IntersectNone);
  EXPECT_EQ(F::intersect(a, b, out, 1e-3), IntersectOnePoint);
  // A tolerance the intersector refuses leaves it at its default.
  EXPECT_EQ(F::intersect(a, b, out, -1), IntersectNone);
  // NaN must behave like -1: the default tolerance applies, and it is too small to bridge 1e-4.
  EXPECT_EQ(F::intersect(a, b, out, NAN), IntersectNone);
}

TEST(IntersectCore, DegenerateCurvesMeetNothing) {
  const double inf = INFINITY;
  // A line without length, NaN and infinite coordinates, and arcs of zero and NaN radius.
  const Make bad[] = {
      [] { return Line({0, 0}, {0, 0}); },
      [] { return Line({NAN, 0}, {1, 0}); },
      [inf] { return Line({0, 0}, {inf, 1}); },
      [] { return new CArc2d({0, 0}, 0.0, 0, kPi); },
      [] { return new CArc2d({0, 0}, NAN, 0, kPi); },
  };
  CRefPtr<CCurve2d> good(Line({-1, 0}, {1, 0}));
  for (const Make& m : bad) {
    CRefPtr<CCurve2d> c(m());
    std::vector<CVec2d> out;
    // Both orders are tried, since a degenerate curve has to be caught on either side.
    EXPECT_EQ(F::intersect(c, good, out, 1e-6), IntersectNone);
    EXPECT_EQ(F::intersect(good, c, out, 1e-6), IntersectNone);
    EXPECT_TRUE(out.empty());
    // Recognisable starting values: p must still be (7, 7) after the failing calls.
    CVec2d p{7, 7}, q{7, 7};
    EXPECT_FALSE(F::getConnectPt(c, good, {0, 0}, p));
    EXPECT_FALSE(F::limitExtIntersect(c, good, {0, 0}, p));
    EXPECT_EQ(F::extIntersect(c, good, out, 1e-6), IntersectNone);
    EXPECT_EQ(F::FirstExtIntersect(c, good, p, q, 1e-6), IntersectNone);
    EXPECT_EQ(p, CVec2d(7, 7));
    EXPECT_EQ(F::overlayLength(c, good), 0);
  }
}

TEST(IntersectCore, NewVectorOfCrossingsWithALine) {
  CRefPtr<CCurve2d> circle(Circle({0, 0}, 2));
  CRefPtr<CLine2d> through(new CLine2d({-3, 0}, {3, 0})), apart(new CLine2d({-3, 5}, {3, 5}));

  // The result has three forms: null when the curves do not meet, an empty vector for a null curve
  // or a common piece, and a filled vector for crossings. The caller owns the vector, hence
  // unique_ptr. Callers must test for null before reading it.
  std::unique_ptr<std::vector<CVec2d>> none(F::intersect(circle, apart));
  EXPECT_EQ(none, nullptr);
  std::unique_ptr<std::vector<CVec2d>> empty(F::intersect(nullptr, through));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->empty());
  std::unique_ptr<std::vector<CVec2d>> two(F::intersect(circle, through));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->size(), 2u);

  // The copy stops at the first common piece.
  CRefPtr<CCurve2d> a4(new CLine2d({0, 0}, {4, 0}));
  CRefPtr<CLine2d> along(new CLine2d({1, 0}, {2, 0}));
  std::unique_ptr<std::vector<CVec2d>> stopped(F::intersect(a4, along));
  ASSERT_NE(stopped, nullptr);
  EXPECT_TRUE(stopped->empty());
}

TEST(IntersectCore, OverlayLengthSumsCommonPieces) {
  // The first two lines share x from 2 to 3, a length of 1. The crossing line shares just a point,
  // which adds no length.
  CRefPtr<CCurve2d> a(Line({0, 0}, {3, 0})), b(Line({2, 0}, {5, 0})), cross(Line({1, -1}, {1, 1}));
  EXPECT_NEAR(F::overlayLength(a, b), 1, 1e-12);
  EXPECT_EQ(F::overlayLength(a, cross), 0);
  EXPECT_EQ(F::overlayLength(a, nullptr), 0);
  CRefPtr<CCurve2d> arc(new CArc2d({0, 0}, 2, 0, kPi)), circle(Circle({0, 0}, 2));
  // The half circle lies wholly on the full one, so the common length is its own: radius 2 times
  // pi.
  EXPECT_NEAR(F::overlayLength(arc, circle), 2 * kPi, 1e-9);
}

TEST(IntersectCore, ConnectPointNearestTheReference) {
  CRefPtr<CCurve2d> line(Line({-3, 0}, {3, 0})), circle(Circle({0, 0}, 2));
  CVec2d p;
  // The crossings are at x = -2 and x = 2; the reference at x = 1.5 picks the latter.
  ASSERT_TRUE(F::getConnectPt(line, circle, {1.5, 0.1}, p));
  EXPECT_NEAR(p.x, 2, 1e-9);
  ASSERT_TRUE(F::getConnectPt(line, circle, {0, 1}, p));  // equally near: the first along the line
  EXPECT_NEAR(p.x, -2, 1e-9);
  CRefPtr<CCurve2d> cross(Line({1, -1}, {1, 1}));
  // The reference may be far away, because nearness ranks the common points and sets no limit.
  ASSERT_TRUE(F::getConnectPt(line, cross, {50, 50}, p));
  EXPECT_NEAR(p.x, 1, 1e-12);

  // Nothing in common is a failure, and p stays as it was.
  CRefPtr<CCurve2d> apart(Line({0, 5}, {1, 5}));
  // Overwrites the last answer, so that the check below can show that failing calls leave p alone.
  p = {9, 9};
  EXPECT_FALSE(F::getConnectPt(line, apart, {0, 0}, p));
  EXPECT_FALSE(F::getConnectPt(nullptr, apart, {0, 0}, p));
  EXPECT_EQ(p, CVec2d(9, 9));

  // Running together: the nearest common point, on both curves.
  CRefPtr<CCurve2d> a(Line({0, 0}, {10, 0})), b(Line({5, 0}, {15, 0}));
  // The common piece runs from x = 5 to x = 10. A reference at x = 0 falls before it and gets its
  // start, while x = 7 falls inside and gets its own foot.
  ASSERT_TRUE(F::getConnectPt(a, b, {0, 1}, p));
  EXPECT_NEAR(p.x, 5, 1e-9);
  ASSERT_TRUE(F::getConnectPt(a, b, {7, 1}, p));
  EXPECT_NEAR(p.x, 7, 1e-9);
  EXPECT_NEAR(p.y, 0, 1e-12);
}
