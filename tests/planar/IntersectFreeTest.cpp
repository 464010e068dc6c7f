/*
 * Exercises the free intersection functions: curve with curve, line with curve, curve or line with
 * polygon, and the prolonged form that returns linked records. The first four append plain points
 * to the caller's vector, one call after another, and add nothing for a null argument.
 * extIntersect instead hands over a list that the caller walks through next and gives back to
 * ClearCurvCurvInt. The tests also check that the caller's curves keep their ends after being
 * prolonged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"
#include "support/ExpectPoint.h"
#include "support/SquarePolygons.h"
#include "tova/Intersect2d.h"

using namespace kora;
using kora::testing::ExpectPoints;
using kora::testing::Square;

namespace {

using kora::kPi;

}  // namespace

TEST(IntersectFree, CurveCurveGivesOnePointPerMeeting) {
  CRefPtr<CCurve2d> a(new CLine2d({0, 0}, {3, 0})), along(new CLine2d({2, 0}, {5, 0})),
      circle(new CArc2d({0, 0}, 2, 0, 2 * kPi));
  std::vector<CVec2d> out{{9, 9}};
  curveCurveIntersect(a, along, out);
  curveCurveIntersect(a, circle, out);
  curveCurveIntersect(a, nullptr, out);
  // The overlap [2, 3] yields only (2, 0), and the circle of radius 2 is met at the same place;
  // the point stays twice because calls do not merge their results.
  ExpectPoints(out, {{9, 9}, {2, 0}, {2, 0}}, "appended, the overlap by its first end");
}

TEST(IntersectFree, LinesReachOverTheOtherCurve) {
  CRefPtr<CLine2d> shortLine(new CLine2d({0, 0}, {0.1, 0}));
  // The circle spans x = 19 to 21 while the line ends at 0.1, so only the prolonged line can reach
  // it.
  CRefPtr<CCurve2d> farCircle(new CArc2d({20, 0}, 1, 0, 2 * kPi));
  std::vector<CVec2d> out;
  lineCurveIntersect(shortLine, farCircle, out);
  ExpectPoints(out, {{19, 0}, {21, 0}}, "circle far away");
  lineCurveIntersect(nullptr, farCircle, out);
  lineCurveIntersect(shortLine, nullptr, out);
  EXPECT_EQ(out.size(), 2u);
  EXPECT_NEAR(shortLine->EndPoint().x, 0.1, 1e-15);  // the caller's line is not prolonged
}

TEST(IntersectFree, PolygonEdgesInLoopOrder) {
  const CRefPtr<CPolygon> square = Square(0, 4);
  CRefPtr<CCurve2d> diagonal(new CLine2d({-1, -1}, {5, 5}));
  std::vector<CVec2d> out;
  curvePolyIntersect(diagonal, square, out);
  // Edge by edge: each corner is met by both of its edges.
  ExpectPoints(out, {{0, 0}, {4, 4}, {4, 4}, {0, 0}}, "corners");

  CRefPtr<CLine2d> inside(new CLine2d({1, 2}, {2, 2}));
  out.clear();
  linePolyIntersect(inside, square, out);
  // The order is that of the edges, not of the line: the right edge comes before the left in the
  // loop, so (4, 2) precedes (0, 2) although the line runs towards +x.
  ExpectPoints(out, {{4, 2}, {0, 2}}, "prolonged over the polygon");
  linePolyIntersect(inside, nullptr, out);
  curvePolyIntersect(nullptr, square, out);
  EXPECT_EQ(out.size(), 2u);
}

TEST(IntersectFree, ProlongedRecordsHandedToTheCaller) {
  CRefPtr<CCurve2d> a(new CLine2d({0, 0}, {1, 0})), b(new CLine2d({3, 1}, {3, 2}));
  // The carriers meet at (3, 0), beyond a's end at x = 1 and below b's start at y = 1, so a record
  // needs both flags.
  const struct {
    bool extendA, extendB;
    int records;
  } flags[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 1}};
  for (const auto& f : flags) {
    // The bogus start value shows that the call overwrites the list even when it finds nothing;
    // the loop below would otherwise follow address 1.
    CCurvCurvInt* list = reinterpret_cast<CCurvCurvInt*>(1);
    extIntersect(a, f.extendA, b, f.extendB, &list);
    int n = 0;
    for (CCurvCurvInt* r = list; r; r = r->next) {
      ++n;
      EXPECT_NEAR(r->first.point.x, 3, 1e-12);
      EXPECT_NEAR(r->first.point.y, 0, 1e-12);
    }
    EXPECT_EQ(n, f.records) << f.extendA << f.extendB;
    CCurvCurvIntersector::ClearCurvCurvInt(list);
  }
  // The caller's curves stay as they were.
  EXPECT_NEAR(a->EndPoint().x, 1, 1e-15);
  EXPECT_NEAR(b->StartPoint().y, 1, 1e-15);

  // An arc becomes its circle; a line reaches over an arc's circle, however far.
  CRefPtr<CCurve2d> arc(new CArc2d({0, 0}, 1, 0, 0.5)), toward(new CLine2d({-50, 0}, {-49, 0}));
  CCurvCurvInt* list = nullptr;
  extIntersect(toward, true, arc, true, &list);
  int n = 0;
  for (CCurvCurvInt* r = list; r; r = r->next) ++n;
  EXPECT_EQ(n, 2);
  CCurvCurvIntersector::ClearCurvCurvInt(list);

  // The same for an ellipse: the whole ellipse, and a line that reaches over it.
  CRefPtr<CCurve2d> ellipse(new CEllipse2d({0, 0}, {1, 0}, 2, 1, 0, 0.5));
  extIntersect(toward, true, ellipse, true, &list);
  n = 0;
  for (CCurvCurvInt* r = list; r; r = r->next) {
    ++n;
    // The semi-axis of 2 lies along x, so the whole ellipse is met at x = −2 and 2, in either
    // order.
    EXPECT_NEAR(std::fabs(r->first.point.x), 2, 1e-6);
  }
  EXPECT_EQ(n, 2);
  CCurvCurvIntersector::ClearCurvCurvInt(list);

  // With a null curve the output pointer is not written at all, unlike the case without a meeting.
  CCurvCurvInt* untouched = reinterpret_cast<CCurvCurvInt*>(1);
  extIntersect(nullptr, true, arc, true, &untouched);
  EXPECT_EQ(untouched, reinterpret_cast<CCurvCurvInt*>(1));
  extIntersect(toward, true, arc, true, nullptr);
}
