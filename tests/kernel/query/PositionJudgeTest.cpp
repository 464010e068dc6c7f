/*
 * Checks the answers of CPositionJudge for points, curves, chains, loops and whole polygons
 * against small shapes whose relations can be worked out by hand. Most tests build the shapes, run
 * a table of named cases through one judge and print the case's name on a mismatch. The last two
 * tests cover degenerate input and loops of thousands of edges. Shapes are held in CRefPtr for as
 * long as the judge is asked about them, while some tables keep only raw pointers to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Ellipse2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/query/PositionJudge.h"
#include "kora/values/Pi.h"

using namespace kora;
using namespace kora::testing;

namespace {

// Used both as a query coordinate and as a loop vertex, so that bad points and bad regions are
// each tried.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A square 0..10 with a square hole 3..7 holding an island 4..6, and a
// second outer square 20..24.
CPolygon* Archipelago() {
  // All four loops sit side by side in one polygon; the nesting follows from the coordinates, and
  // the false argument marks the hole. Along y = 5 the region is filled for x in 0..3, empty in
  // 3..4, filled in 4..6, empty in 6..7 and filled in 7..10.
  return PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(3, 3, 7, 7, false), Rectangle(4, 4, 6, 6),
                    Rectangle(20, 0, 24, 4)});
}

// A square whose bottom edge bulges down (an arc below y = 0) and whose top
// edge bulges in (an arc below y = 4).
CPolygon* BulgingSquare() {
  CLoop* l = new CLoop;
  // The three points are start, a point on the way, and end. Each curve must start where the one
  // before it ends, and the last returns to (0, 0). Both arcs have radius 2.5, with centres at (2,
  // 1.5) and (2, 5.5), so that the region at x = 2 reaches from y = -1 to y = 3.
  l->AddCurve(new CArc2d({0, 0}, {2, -1}, {4, 0}));
  l->AddCurve(new CLine2d({4, 0}, {4, 4}));
  l->AddCurve(new CArc2d({4, 4}, {2, 3}, {0, 4}));
  l->AddCurve(new CLine2d({0, 4}, {0, 0}));
  return PolygonOf({l});
}

// One row of a point table; the name serves only to identify the row in a failure message.
struct PointCase {
  const char* name;
  CVec2d p;
  ValuePosition expected;
};

}  // namespace

TEST(PositionJudge, PointsAgainstRegions) {
  CRefPtr<CPolygon> islands(Archipelago()), bulging(BulgingSquare());
  CRefPtr<CPolygon> circle(PolygonOf({Circle({0, 0}, 1)}));
  CPositionJudge judge;
  // The rows at 9e-7 and 2e-6 bracket the default tolerance from both sides of an edge, so a
  // change of g_DistEpsilon beyond either value breaks them. The last two points share their
  // height with vertices and horizontal edges, where a count of ray crossings can easily take a
  // vertex twice or miss it.
  const PointCase archipelago[] = {
      {"outer ring", {1, 1}, kPosInside},
      {"in the hole", {3.5, 5}, kPosOutside},
      {"on the island", {5, 5}, kPosInside},
      {"second outer loop", {22, 2}, kPosInside},
      {"between the outer loops", {15, 2}, kPosOutside},
      {"outer vertex", {10, 10}, kPosOnBoundary},
      {"hole vertex", {7, 3}, kPosOnBoundary},
      {"island edge", {6, 5}, kPosOnBoundary},
      {"within the tolerance outside", {10 + 9e-7, 5}, kPosOnBoundary},
      {"within the tolerance inside", {5, 10 - 9e-7}, kPosOnBoundary},
      {"just beyond the tolerance", {10 + 2e-6, 5}, kPosOutside},
      {"just inside the tolerance band", {5, 10 - 2e-6}, kPosInside},
      {"at the height of a vertex", {-1, 10}, kPosOutside},
      {"right of everything at a vertex height", {30, 4}, kPosOutside},
  };
  for (const auto& c : archipelago) EXPECT_EQ(judge.GetPointPolygonPosition(c.p, islands), c.expected) << c.name;

  // Several points lie between a chord and its arc, so replacing the arcs by chords would flip
  // their answers. For example, (2, -0.5) is below the chord y = 0 but above the arc's lowest
  // point at -1, hence inside; (2, 3.5) is below the chord y = 4 but above the arc's point at 3,
  // hence outside.
  const PointCase arcs[] = {
      {"inside the lower bulge", {2, -0.5}, kPosInside},
      {"below the lower bulge", {2, -1.01}, kPosOutside},
      {"on the lower bulge", {2, -1}, kPosOnBoundary},
      {"in the upper dent", {2, 3.5}, kPosOutside},
      {"under the upper dent", {2, 2.9}, kPosInside},
      {"on the upper dent", {2, 3}, kPosOnBoundary},
      {"on a chord, not on the arc", {2, 0}, kPosInside},
      {"on the circle of an arc, off the arc", {2, 1}, kPosInside},
  };
  for (const auto& c : arcs) EXPECT_EQ(judge.GetPointPolygonPosition(c.p, bulging), c.expected) << c.name;

  // A flattened circle would put these on the wrong side.
  const double s = std::sqrt(0.5);
  // Both coordinates are scaled alike, so the points stay on the diagonal at radius 1 - 1e-5 and 1
  // + 1e-5. That is near the circle, yet well beyond the tolerance, so neither may be reported as
  // boundary.
  EXPECT_EQ(judge.GetPointPolygonPosition({s * (1 - 1e-5), s * (1 - 1e-5)}, circle), kPosInside);
  EXPECT_EQ(judge.GetPointPolygonPosition({s * (1 + 1e-5), s * (1 + 1e-5)}, circle), kPosOutside);
  EXPECT_EQ(judge.GetPointPolygonPosition({s, s}, circle), kPosOnBoundary);
}

TEST(PositionJudge, ToleranceOfTheQueryAndOfTheJudge) {
  CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  CPositionJudge judge;
  // The setter returns the value it replaces, which here also pins the default of a new judge.
  EXPECT_EQ(judge.SetDistEpsilon(0.1), g_DistEpsilon);
  EXPECT_EQ(judge.GetPointPolygonPosition({10.05, 5}, square), kPosOnBoundary);
  // A tolerance passed with the query takes precedence over the judge's own. The point is 0.05 off
  // the edge: boundary at 0.1, outside at 0.01.
  EXPECT_EQ(judge.GetPointPolygonPosition({10.05, 5}, square, 0.01), kPosOutside);
  EXPECT_EQ(judge.GetPointPolygonPosition({9.95, 5}, square, 0.01), kPosInside);
  // A negative tolerance counts as 0: only exact contact is on the boundary.
  EXPECT_EQ(judge.SetDistEpsilon(-1), 0.1);
  // The negative value is stored and handed back as given; it counts as 0 only when a query uses
  // it.
  EXPECT_EQ(judge.GetDistEpsilon(), -1);
  EXPECT_EQ(judge.GetPointPolygonPosition({10, 5}, square), kPosOnBoundary);
  EXPECT_EQ(judge.GetPointPolygonPosition({10 + 1e-9, 5}, square), kPosOutside);
}

TEST(PositionJudge, ChainsWindEitherWay) {
  CRefPtr<CLoop> ccw(Rectangle(0, 0, 2, 2)), cw(Rectangle(0, 0, 2, 2, false));
  // The chord that closes this chain runs from (2, 2) back to (0, 0), along y = x. So (1.5, 0.5)
  // lies in the triangle, (0.5, 1.5) lies beyond the chord, and (1, 1) lies on it.
  CRefPtr<CCoedgeList> open(new CCoedgeList(std::vector<CVec2d>{{0, 0}, {2, 0}, {2, 2}}));
  CPositionJudge judge;
  for (const CCoedgeList* chain : {static_cast<CCoedgeList*>(ccw.get()), static_cast<CCoedgeList*>(cw.get())}) {
    // The clockwise loop must give the same answers as the counter-clockwise one, although in a
    // polygon the same orientation marks a hole.
    EXPECT_EQ(judge.GetPointCoedgeListPosition({1, 1}, chain, 1e-6), kPosInside);
    EXPECT_EQ(judge.GetPointCoedgeListPosition({3, 1}, chain, 1e-6), kPosOutside);
    EXPECT_EQ(judge.GetPointCoedgeListPosition({2, 1}, chain, 1e-6), kPosOnBoundary);
  }
  // An open chain is closed by its chord, which is boundary too.
  EXPECT_EQ(judge.GetPointCoedgeListPosition({1.5, 0.5}, open, 1e-6), kPosInside);
  EXPECT_EQ(judge.GetPointCoedgeListPosition({0.5, 1.5}, open, 1e-6), kPosOutside);
  EXPECT_EQ(judge.GetPointCoedgeListPosition({1, 1}, open, 1e-6), kPosOnBoundary);
}

TEST(PositionJudge, PointsAgainstCurves) {
  CRefPtr<CCurve2d> line(new CLine2d({0, 0}, {10, 0}));
  CRefPtr<CCurve2d> arc(new CArc2d({0, 0}, {1, 0}, {0, 1}, 1));  // quarter, counter-clockwise
  CPositionJudge judge;
  struct Case {
    const char* name;
    // Borrowed from the line and arc above, which must outlive the table.
    const CCurve2d* curve;
    CVec2d p;
    // The answers expected with the third argument true and false. Unbounded, the curve stands for
    // its whole line or circle, so positions before the start or after the end become interior;
    // the two end points keep their own answers.
    EnPtCurvePosition bounded, unbounded;
  };
  // Off the arc but on its circle, the nearer end decides. The arc covers 0 to 90 degrees: (-1, 0)
  // at 180 is 90 past the end and 180 from the start, so it comes after the end; (0, -1) at 270 is
  // 90 from the start, so it comes before it. Left of a counter-clockwise arc means towards its
  // centre.
  const Case cases[] = {
      {"line start", line, {0, 0}, kPtCurveStart, kPtCurveStart},
      {"line interior", line, {5, 1e-7}, kPtCurveInterior, kPtCurveInterior},
      {"line end", line, {10, 0}, kPtCurveEnd, kPtCurveEnd},
      {"left of the line", line, {5, 1}, kPtCurveLeft, kPtCurveLeft},
      {"right of the line", line, {5, -1}, kPtCurveRight, kPtCurveRight},
      {"before the line", line, {-3, 0}, kPtCurveBeforeStart, kPtCurveInterior},
      {"after the line", line, {13, 0}, kPtCurveAfterEnd, kPtCurveInterior},
      {"left of the carrier beyond the end", line, {13, 1}, kPtCurveLeft, kPtCurveLeft},
      {"arc interior", arc, {std::sqrt(0.5), std::sqrt(0.5)}, kPtCurveInterior, kPtCurveInterior},
      {"inside a counter-clockwise arc", arc, {0.5, 0.5}, kPtCurveLeft, kPtCurveLeft},
      {"outside it", arc, {1, 1}, kPtCurveRight, kPtCurveRight},
      {"on the circle after the end", arc, {-1, 0}, kPtCurveAfterEnd, kPtCurveInterior},
      {"on the circle before the start", arc, {0, -1}, kPtCurveBeforeStart, kPtCurveInterior},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(judge.GetPointCurvePosition(c.p, c.curve, true), c.bounded) << c.name;
    EXPECT_EQ(judge.GetPointCurvePosition(c.p, c.curve, false), c.unbounded) << c.name;
  }
  // This query has no notion of ends: points before the start or beyond the end are judged against
  // the endless carrier. For an arc the carrier is the circle, with its inside on the left here.
  EXPECT_EQ(judge.GetPointLinePosition({-5, 0}, line), kPtOnLine);
  EXPECT_EQ(judge.GetPointLinePosition({50, 2}, line), kPtLeftOfLine);
  EXPECT_EQ(judge.GetPointLinePosition({50, -2}, line), kPtRightOfLine);
  EXPECT_EQ(judge.GetPointLinePosition({0.1, 0.1}, arc), kPtLeftOfLine);
}

TEST(PositionJudge, CurvesAgainstRegions) {
  CRefPtr<CPolygon> islands(Archipelago()), bulging(BulgingSquare());
  CPositionJudge judge;
  struct Case {
    const char* name;
    // The table owns its curves through the reference, whereas the polygon is a plain pointer into
    // the two references above.
    CRefPtr<CCurve2d> curve;
    const CPolygon* polygon;
    EnCurvePolygonPosition expected;
  };
  // Touching the boundary does not stop a curve from being inside, as long as none of it leaves
  // the region: the small arc meets the bulge at (2, -1) and the chord has both ends on vertices.
  // Touching is reserved for curves that are otherwise outside, such as the line from x = 10 to x
  // = 20, whose ends lie on two outer loops.
  const Case cases[] = {
      {"far away", new CLine2d({50, 50}, {60, 50}), islands, kCurvePolyApart},
      {"in the hole", new CLine2d({3.2, 3.5}, {3.2, 6.5}), islands, kCurvePolyApart},
      {"inside the ring", new CLine2d({1, 1}, {9, 1}), islands, kCurvePolyInside},
      {"inside, touching the outer edge", new CLine2d({1, 1}, {10, 1}), islands, kCurvePolyInside},
      {"across the hole", new CLine2d({1, 5}, {9, 5}), islands, kCurvePolyCrossing},
      {"out of the outer loop", new CLine2d({5, 5.5}, {15, 5.5}), islands, kCurvePolyCrossing},
      {"along an outer edge", new CLine2d({2, 0}, {8, 0}), islands, kCurvePolyOnBoundary},
      {"along the hole's side, reversed", new CLine2d({3, 6}, {3, 4}), islands, kCurvePolyOnBoundary},
      {"outside, touching a corner", new CLine2d({10, 10}, {12, 12}), islands, kCurvePolyTouching},
      {"from one outer loop to the other", new CLine2d({10, 2}, {20, 2}), islands, kCurvePolyTouching},
      {"an arc inside the bulge", new CArc2d({2, 0}, {1, 0}, {3, 0}, 1), bulging, kCurvePolyInside},
      {"an arc on the bulge", new CArc2d({0, 0}, {2, -1}, {4, 0}), bulging, kCurvePolyOnBoundary},
      {"a chord of the bulge", new CLine2d({0, 0}, {4, 0}), bulging, kCurvePolyInside},
      {"through the dent", new CLine2d({2, 2}, {2, 5}), bulging, kCurvePolyCrossing},
  };
  for (const auto& c : cases) EXPECT_EQ(judge.GetCurvePolygonPosition(c.curve, c.polygon), c.expected) << c.name;

  // A chain is its curves: a loop round the whole region is apart from it.
  CRefPtr<CLoop> around(Rectangle(-1, -1, 30, 11)), inRing(Rectangle(1, 1, 2, 2));
  EXPECT_EQ(judge.GetLoopPolygonPosition(around, islands), kCurvePolyApart);
  EXPECT_EQ(judge.GetLoopPolygonPosition(inRing, islands), kCurvePolyInside);
  // The second leg, along y = 5 from x = 1 to x = 5, leaves the ring at x = 3 and enters the
  // island at x = 4, so the chain as a whole crosses although its first leg stays inside.
  CRefPtr<CCoedgeList> polyline(new CCoedgeList(std::vector<CVec2d>{{1, 1}, {1, 5}, {5, 5}}));
  EXPECT_EQ(judge.GetLoopPolygonPosition(polyline, islands), kCurvePolyCrossing);
}

TEST(PositionJudge, CurvesAgainstCurves) {
  CPositionJudge judge;
  struct Case {
    const char* name;
    CRefPtr<CCurve2d> a, b;
    EnCurveCurvePosition expected;
  };
  // Isolated common points, whether a crossing, a shared end or a tangency, all count as meeting;
  // the other non-apart answers need a common stretch. The last arc runs from -3.0 to -0.1 radians
  // and so includes its lowest point (0, 0), where it touches the line. Direction does not matter
  // for sameness, but the order of a and b does for containment.
  const Case cases[] = {
      {"parallel apart", new CLine2d({0, 0}, {10, 0}), new CLine2d({0, 1}, {10, 1}), kCurveCurveApart},
      {"crossing", new CLine2d({0, 0}, {10, 0}), new CLine2d({5, -1}, {5, 1}), kCurveCurveMeet},
      {"end to end", new CLine2d({0, 0}, {10, 0}), new CLine2d({10, 0}, {20, 0}), kCurveCurveMeet},
      {"the same, reversed", new CLine2d({0, 0}, {10, 0}), new CLine2d({10, 0}, {0, 0}), kCurveCurveSame},
      {"a within b", new CLine2d({2, 0}, {5, 0}), new CLine2d({0, 0}, {10, 0}), kCurveCurveAInB},
      {"b within a", new CLine2d({0, 0}, {10, 0}), new CLine2d({2, 0}, {5, 0}), kCurveCurveBInA},
      {"partial", new CLine2d({0, 0}, {10, 0}), new CLine2d({5, 0}, {15, 0}), kCurveCurvePartial},
      {"arc within arc", new CArc2d({0, 0}, 1, 0.5, 1.0), new CArc2d({0, 0}, 1, 0.0, 2.0), kCurveCurveAInB},
      {"arcs of one circle in turn", new CArc2d({0, 0}, 1, 0.0, 2.0), new CArc2d({0, 0}, 1, 1.0, 3.0),
       kCurveCurvePartial},
      {"an arc touching a line", new CArc2d({0, 1}, 1, -3.0, -0.1), new CLine2d({-2, 0}, {2, 0}), kCurveCurveMeet},
  };
  for (const auto& c : cases) EXPECT_EQ(judge.GetCurveCurvePosition(c.a, c.b), c.expected) << c.name;
}

TEST(PositionJudge, RegionsAgainstRegions) {
  CPositionJudge judge;
  struct Case {
    const char* name;
    // Each case holds functions rather than polygons, so every pass of the loop below builds its
    // own pair and frees it at the end.
    std::function<CPolygon*()> a, b;
    EnRegionRegionPosition expected;
  };
  auto square = [](double x0, double y0, double x1, double y1) {
    // Captures by value because the inner function runs in the loop below, after the parameters of
    // the outer call are gone.
    return [=] { return PolygonOf({Rectangle(x0, y0, x1, y1)}); };
  };
  auto annulus = [] { return PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(3, 3, 7, 7, false)}); };
  // Containment allows shared boundary, and holes count as outside. A square filling the hole has
  // only edges in common with the annulus, so it touches; one from 4 to 6 keeps a gap of 1 and is
  // apart. The square from 2 to 8 shares part of the ring, but also covers the hole and leaves the
  // ring's outer part free, so the two overlap.
  const Case cases[] = {
      {"apart", square(0, 0, 1, 1), square(2, 0, 3, 1), kRegionApart},
      {"sharing an edge", square(0, 0, 1, 1), square(1, 0, 2, 1), kRegionTouching},
      {"sharing a corner", square(0, 0, 1, 1), square(1, 1, 2, 2), kRegionTouching},
      {"a strictly inside b", square(2, 2, 3, 3), square(0, 0, 10, 10), kRegionAInsideB},
      {"a inside b along two sides", square(0, 0, 3, 3), square(0, 0, 10, 10), kRegionAInsideB},
      {"b inside a", square(0, 0, 10, 10), square(1, 1, 2, 2), kRegionBInsideA},
      {"equal", square(0, 0, 1, 1), square(0, 0, 1, 1), kRegionEqual},
      {"overlapping", square(0, 0, 2, 2), square(1, 1, 3, 3), kRegionOverlapping},
      {"filling the hole", square(3, 3, 7, 7), annulus, kRegionTouching},
      {"in the hole", square(4, 4, 6, 6), annulus, kRegionApart},
      {"in the ring", square(1, 1, 2, 2), annulus, kRegionAInsideB},
      {"over the hole", square(2, 2, 8, 8), annulus, kRegionOverlapping},
      {"the annulus in a square covering it", annulus, square(0, 0, 10, 10), kRegionAInsideB},
      {"a circle in its square", [] { return PolygonOf({Circle({0, 0}, 1)}); }, square(-1, -1, 1, 1),
       kRegionAInsideB},
  };
  for (const auto& c : cases) {
    CRefPtr<CPolygon> a(c.a()), b(c.b());
    EXPECT_EQ(judge.GetPolygonPosition(a, b), c.expected) << c.name;
    // Only a definite answer is asked for, because the first loops alone can relate differently
    // from the polygons: the square filling the hole touches the annulus but lies inside its outer
    // loop.
    EXPECT_EQ(judge.GetLoopLoopPosition(a->GetLoop(0), b->GetLoop(0)) != kRegionUndetermined, true) << c.name;
  }
  // Loops compare the regions they wind around, whatever their orientation.
  CRefPtr<CLoop> inner(Rectangle(1, 1, 2, 2, false)), outer(Rectangle(0, 0, 5, 5));
  EXPECT_EQ(judge.GetLoopLoopPosition(inner, outer), kRegionAInsideB);
  EXPECT_EQ(judge.GetLoopLoopPosition(outer, inner), kRegionBInsideA);
}

TEST(PositionJudge, BadInputIsUndetermined) {
  CPositionJudge judge;
  // Two kinds of emptiness: a polygon with no loops, and one whose only loop has no curves.
  CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 1, 1)})), empty(new CPolygon), hollow(PolygonOf({new CLoop}));
  CRefPtr<CPolygon> broken(PolygonOf({PolylineLoop({{0, 0}, {kNaN, 0}, {1, 1}})}));
  // A line whose ends coincide has no direction, so no side of it can be named.
  CRefPtr<CCurve2d> point(new CLine2d({1, 1}, {1, 1})), line(new CLine2d({0, 0}, {1, 0}));
  const CVec2d nan(kNaN, 0.5);
  EXPECT_EQ(judge.GetPointPolygonPosition({0.5, 0.5}, nullptr), kPosUndetermined);
  EXPECT_EQ(judge.GetPointPolygonPosition({0.5, 0.5}, empty), kPosUndetermined);
  EXPECT_EQ(judge.GetPointPolygonPosition({0.5, 0.5}, hollow), kPosUndetermined);
  EXPECT_EQ(judge.GetPointPolygonPosition({0.5, 0.5}, broken), kPosUndetermined);
  EXPECT_EQ(judge.GetPointPolygonPosition(nan, square), kPosUndetermined);
  EXPECT_EQ(judge.GetPointCoedgeListPosition({0.5, 0.5}, nullptr, 1e-6), kPosUndetermined);
  EXPECT_EQ(judge.GetPointCoedgeListPosition({0.5, 0.5}, broken->GetLoop(0), 1e-6), kPosUndetermined);
  EXPECT_EQ(judge.GetPointCurvePosition({0, 0}, nullptr), kPtCurveUndetermined);
  EXPECT_EQ(judge.GetPointCurvePosition(nan, line), kPtCurveUndetermined);
  EXPECT_EQ(judge.GetPointLinePosition({0, 0}, point), kPtLineUndetermined);
  EXPECT_EQ(judge.GetCurvePolygonPosition(point, square), kCurvePolyUndetermined);
  EXPECT_EQ(judge.GetCurvePolygonPosition(line, nullptr), kCurvePolyUndetermined);
  EXPECT_EQ(judge.GetCurvePolygonPosition(line, empty), kCurvePolyUndetermined);
  EXPECT_EQ(judge.GetLoopPolygonPosition(nullptr, square), kCurvePolyUndetermined);
  // The exception among these checks: against another curve, a zero-length line that lies off it
  // gives apart, not undetermined.
  EXPECT_EQ(judge.GetCurveCurvePosition(point, line), kCurveCurveApart);
  EXPECT_EQ(judge.GetPolygonPosition(square, empty), kRegionUndetermined);
  EXPECT_EQ(judge.GetPolygonPosition(square, broken), kRegionUndetermined);
  EXPECT_EQ(judge.GetLoopLoopPosition(square->GetLoop(0), nullptr), kRegionUndetermined);
  // All vertices lie on one line, so the loop winds around no area that could be compared.
  CRefPtr<CLoop> flat(PolylineLoop({{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(judge.GetLoopLoopPosition(square->GetLoop(0), flat), kRegionUndetermined);
}

// Regions of thousands of edges: spiky stars whose edges each meet only a
// few of the other's, compared whole.
TEST(PositionJudge, LargeRegionsAgainstEachOther) {
  // Must stay even: the radius alternates with the index, and an odd count would put two outer
  // tips next to each other where the loop closes.
  constexpr int kEdges = 5000;
  auto star = [](double scale, double turn) {
    std::vector<CVec2d> pts;
    for (int i = 0; i < kEdges; ++i) {
      // The turn is measured in steps between vertices, so 0.5 rotates the star by half a step.
      // The radius alternates between the full scale at the tips and half of it in the notches.
      const double a = 2 * kPi * (i + turn) / kEdges, r = scale * (i % 2 == 0 ? 1.0 : 0.5);
      pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return new CLoop(pts, true);
  };
  CPositionJudge judge;
  // The small star reaches out to 0.4, short of the notches of a at 0.5, so it lies wholly inside.
  CRefPtr<CPolygon> a(PolygonOf({star(1, 0)})), same(PolygonOf({star(1, 0)})), small(PolygonOf({star(0.4, 0)}));
  // Each tip of the turned star, at radius 1, falls midway between a tip and a notch of a, where a
  // reaches only about 0.67, and the reverse holds too; so each star sticks out of the other. The
  // grown star has the same angles at 1.2 times the radius, so it contains a even though its
  // notches at 0.6 lie below the tips of a.
  CRefPtr<CPolygon> turned(PolygonOf({star(1, 0.5)})), grown(PolygonOf({star(1.2, 0)}));
  EXPECT_EQ(judge.GetPolygonPosition(a, same), kRegionEqual);
  EXPECT_EQ(judge.GetPolygonPosition(a, small), kRegionBInsideA);
  EXPECT_EQ(judge.GetPolygonPosition(small, a), kRegionAInsideB);
  EXPECT_EQ(judge.GetPolygonPosition(a, turned), kRegionOverlapping);
  EXPECT_EQ(judge.GetLoopLoopPosition(a->GetLoop(0), grown->GetLoop(0)), kRegionAInsideB);
  // The same stars again, now with the first one taken as a chain of curves: inside, along the
  // boundary and crossing it.
  EXPECT_EQ(judge.GetLoopPolygonPosition(small->GetLoop(0), a), kCurvePolyInside);
  EXPECT_EQ(judge.GetLoopPolygonPosition(same->GetLoop(0), a), kCurvePolyOnBoundary);
  EXPECT_EQ(judge.GetLoopPolygonPosition(turned->GetLoop(0), a), kCurvePolyCrossing);
}
