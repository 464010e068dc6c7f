/*
 * Checks the position queries of TovaPositionFunc2d, which place points, curves, loops and
 * polygons relative to one another and answer with codes. The queries are static calls backed by a
 * judge that belongs to the calling thread, so the tests cover both the codes and the state that
 * could leak from call to call. A tolerance given to one query must not be felt by the next, and
 * one thread's setting must not reach another. Shapes from the topology fixtures are held in
 * CRefPtr for the length of each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "kora/core/RefPtr.h"
#include "foundation/ThreadOperators.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/query/PositionJudge.h"
#include "kora/values/Pi.h"
#include "tova/PositionFunc2d.h"

namespace {

using kora::CArc2d;
using kora::CBox2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::testing::PolygonOf;
using kora::testing::Rectangle;
using F = TovaPositionFunc2d;

using kora::kPi;

// The neutral value depends on the query: a point asked against a null polygon or loop gives 0,
// while a null curve, or a null in a two-object query, gives −1. Code that tests for "no answer"
// has to know which family it called.
TEST(PositionNullRules, NullArgumentsGiveTheNeutralCodes) {
  const CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  const CRefPtr<CLoop> loop(Rectangle(0, 0, 10, 10));
  const CLine2d line(CVec2d(0, 0), CVec2d(1, 0));
  const CVec2d p(1, 1);
  EXPECT_EQ(F::pointPolyPosition(p, nullptr, 1e-6), 0);  // 0 here, −1 in the two-object queries
  EXPECT_EQ(F::pointLoopPosition(p, nullptr, 1e-6), 0);
  EXPECT_EQ(F::pointCurvePosition(p, nullptr, true, 1e-6), -1);
  EXPECT_EQ(F::polyPolyPosition(square, nullptr, -1), -1);
  EXPECT_EQ(F::polyPolyPosition(nullptr, square, -1), -1);
  EXPECT_EQ(F::loopLoopPosition(loop, nullptr, -1), -1);
  EXPECT_EQ(F::loopPolyPosition(nullptr, square, -1), -1);
  EXPECT_EQ(F::loopPolyPosition(loop, nullptr, -1), -1);
  EXPECT_EQ(F::linePolyPosition(&line, nullptr, -1), -1);
  // The cast types the null as a curve, so the call names the curve overload and not the one that
  // takes a list of points.
  EXPECT_EQ(F::linePolyPosition(static_cast<const CCurve2d*>(nullptr), square, -1), -1);
  EXPECT_EQ(F::linePolyPosition(std::vector<CVec2d>{{1, 1}, {2, 2}}, nullptr, -1), -1);
}

TEST(PointPolyPosition, InsideOnAndOutsideAtTheGivenTolerance) {
  const CRefPtr<CPolygon> room(PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(4, 4, 6, 6, false)}));
  // The point (10.05, 5) lies 0.05 outside the edge x = 10, so it is outside at 1e-6 but on the
  // boundary at 0.1. The last case lies on the edge y = 4 of the hole, which counts as boundary
  // just like the outer edge.
  const struct { CVec2d p; double tol; int code; } cases[] = {
      {{2, 2}, 1e-6, kora::kPosInside},
      {{5, 5}, 1e-6, kora::kPosOutside},  // in the hole
      {{10, 5}, 1e-6, kora::kPosOnBoundary},
      {{10.05, 5}, 1e-6, kora::kPosOutside},
      {{10.05, 5}, 0.1, kora::kPosOnBoundary},
      {{4.5, 4}, 1e-6, kora::kPosOnBoundary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " tol " << c.tol);
    EXPECT_EQ(F::pointPolyPosition(c.p, room, c.tol), c.code);
  }
}

TEST(PositionTolerance, TheMarkerKeepsTheDefaultOnlyWhereItIsHonoured) {
  // Two squares 1e-7 apart: touching at the default tolerance, apart at 0.
  const CRefPtr<CPolygon> a(PolygonOf({Rectangle(0, 0, 10, 10)}));
  const CRefPtr<CPolygon> b(PolygonOf({Rectangle(10 + 1e-7, 0, 20, 10)}));
  EXPECT_EQ(F::polyPolyPosition(a, b, -1), kora::kRegionTouching);
  EXPECT_EQ(F::polyPolyPosition(a, b, -1 + 1e-7), kora::kRegionTouching);  // within g_DistEpsilon of −1
  EXPECT_EQ(F::polyPolyPosition(a, b, 0), kora::kRegionApart);
  EXPECT_EQ(F::loopPolyPosition(b->GetLoop(0), a, -1), kora::kCurvePolyTouching);
  EXPECT_EQ(F::loopPolyPosition(b->GetLoop(0), a, 0), kora::kCurvePolyApart);
  // The loop query sets the tolerance it is given, −1 included, which the
  // judge reads as 0.
  EXPECT_EQ(F::loopLoopPosition(a->GetLoop(0), b->GetLoop(0), -1), kora::kRegionApart);
  // A tolerance of 1e-6 spans the gap of 1e-7, so the same two loops now touch.
  EXPECT_EQ(F::loopLoopPosition(a->GetLoop(0), b->GetLoop(0), 1e-6), kora::kRegionTouching);
}

TEST(PositionTolerance, ASetToleranceLastsForOneQueryOnly) {
  const CLine2d line(CVec2d(0, 0), CVec2d(10, 0));
  const CVec2d p(5, 0.5);
  // The point is 0.5 to the left of the line, so a tolerance of 1.0 puts it on the curve. A
  // tolerance that stayed behind would make the next two queries answer "interior" as well instead
  // of "left".
  EXPECT_EQ(F::pointCurvePosition(p, &line, true, 1.0), kora::kPtCurveInterior);
  // The next query starts again from the default.
  EXPECT_EQ(F::pointLinePosition(p, CVec2d(0, 0), CVec2d(10, 0), true), kora::kPtCurveLeft);
  EXPECT_EQ(F::pointCurvePosition(p, &line, true, 1e-6), kora::kPtCurveLeft);
  EXPECT_EQ(tova::detail::threadPositionJudge()->GetDistEpsilon(), kora::g_DistEpsilon);
}

TEST(PointLinePosition, TemporaryLinesThroughTwoPoints) {
  const CVec2d s(0, 0), e(10, 0);
  EXPECT_EQ(F::pointLinePosition(CVec2d(0, 0), s, e, true), kora::kPtCurveStart);
  EXPECT_EQ(F::pointLinePosition(CVec2d(5, 0), s, e, true), kora::kPtCurveInterior);
  EXPECT_EQ(F::pointLinePosition(CVec2d(5, -1), s, e, true), kora::kPtCurveRight);
  EXPECT_EQ(F::pointLinePosition(CVec2d(15, 0), s, e, true), kora::kPtCurveAfterEnd);
  // With the last argument false the line has no ends: x = 15 lies past the end at x = 10, yet it
  // counts as interior. With true the same point is after the end.
  EXPECT_EQ(F::pointLinePosition(CVec2d(15, 0), s, e, false), kora::kPtCurveInterior);
  EXPECT_EQ(F::line2dPointPosition(CVec2d(15, 0), s, e), kora::kPtOnLine);
  EXPECT_EQ(F::line2dPointPosition(CVec2d(5, 2), s, e), kora::kPtLeftOfLine);
  EXPECT_EQ(F::line2dPointPosition(CVec2d(5, -2), s, e), kora::kPtRightOfLine);
}

TEST(PointBoxPosition, AgreesWithTheJudgeOnTheBoxRectangle) {
  const CBox2d box(-2, 1, 8, 4);
  // The rectangle of the box's corners, as the judge sees it.
  const CRefPtr<CPolygon> rectangle(PolygonOf({kora::testing::PolylineLoop(
      {{box.min.x, box.max.y}, {box.min.x, box.min.y}, {box.max.x, box.min.y}, {box.max.x, box.max.y}})}));
  const double e = kora::g_DistEpsilon;
  // Each border is sampled on the line, half a tolerance to either side and, at the lower borders,
  // two tolerances to either side. The half steps must still count as boundary and the double
  // steps must not. Combined with the 11 values of y this gives 121 points, among them points
  // close to the corners, where both coordinates are off at once.
  const double xs[] = {-3, -2 - 2 * e, -2 - e / 2, -2, -2 + e / 2, -2 + 2 * e, 3, 8 - e / 2, 8, 8 + e / 2, 9};
  const double ys[] = {0, 1 - 2 * e, 1 - e / 2, 1, 1 + e / 2, 1 + 2 * e, 2.5, 4 - e / 2, 4, 4 + e / 2, 5};
  for (double x : xs)
    for (double y : ys) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(F::pointBoxPosition(CVec2d(x, y), box),
                tova::detail::threadPositionJudge()->GetPointPolygonPosition(CVec2d(x, y), rectangle));
    }
  // A default-constructed box and a NaN coordinate have no meaningful answer, so the query must
  // report that and not fall through to inside or outside.
  EXPECT_EQ(F::pointBoxPosition(CVec2d(0, 0), CBox2d()), kora::kPosUndetermined);
  EXPECT_EQ(F::pointBoxPosition(CVec2d(NAN, 2), box), kora::kPosUndetermined);
}

TEST(PointLoopPosition, EitherOrientationGivesTheSameAnswer) {
  const CRefPtr<CLoop> ccw(kora::testing::Slot(10, 2));
  // Reverse changes the loop in place, so it has to work on a clone. Reversing through a second
  // handle to the same loop would leave nothing to compare.
  const CRefPtr<CLoop> cw(ccw->Clone());
  cw->Reverse();
  ASSERT_EQ(cw->ClockSign(), -1);
  const CVec2d points[] = {{5, 0}, {5, 2}, {5, 2.5}, {-2, 0}, {-1.9, 0}, {11.5, 1}, {13, 0}};
  for (const CVec2d& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const kora::ValuePosition code = F::pointLoopPosition(p, ccw, 1e-6);
    // Without this check two queries that both failed would agree with each other and pass.
    EXPECT_NE(code, kora::kPosUndetermined);
    EXPECT_EQ(F::pointLoopPosition(p, cw, 1e-6), code);
  }
  EXPECT_EQ(F::pointLoopPosition(CVec2d(5, 2.5), cw, 1.0), kora::kPosOnBoundary);
}

// A line that counts its own destruction.
struct CountedLine : CLine2d {
  CountedLine(const CVec2d& s, const CVec2d& e, int& destroyed) : CLine2d(s, e), m_destroyed(destroyed) {}
  ~CountedLine() override { ++m_destroyed; }
  // Refers to the counter in the test body, which therefore has to outlive every line that counts
  // into it.
  int& m_destroyed;
};

TEST(PointCurvesPosition, ReadsTheCallersCurvesWithoutFreeingThem) {
  int destroyed = 0;
  const CVec2d corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  std::vector<CCurve2d*> curves;
  // The modulo closes the square: for i = 3 the line runs from (0, 10) back to corner 0.
  for (int i = 0; i < 4; ++i) curves.push_back(new CountedLine(corners[i], corners[(i + 1) % 4], destroyed));
  EXPECT_EQ(F::pointCurvesPosition(CVec2d(5, 5), curves, 1e-6), kora::kPosInside);
  EXPECT_EQ(F::pointCurvesPosition(CVec2d(10, 5), curves, 1e-6), kora::kPosOnBoundary);
  EXPECT_EQ(F::pointCurvesPosition(CVec2d(15, 5), curves, 1e-6), kora::kPosOutside);
  EXPECT_EQ(destroyed, 0);
  for (CCurve2d* c : curves) {
    // The curves were never put in a CRefPtr, so a count of 0 shows that the query left no
    // reference behind and the test may delete them itself. The final total of 4 also shows that
    // deleting through the base pointer reaches the derived destructor.
    EXPECT_EQ(c->RefCount(), 0);
    delete c;
  }
  EXPECT_EQ(destroyed, 4);
}

TEST(LinePolyPosition, CurvesAndPolylinesAgainstARegion) {
  const CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  const CLine2d inside(CVec2d(2, 2), CVec2d(8, 8));
  const CLine2d crossing(CVec2d(-2, 5), CVec2d(8, 5));
  const CLine2d far(CVec2d(20, 0), CVec2d(30, 0));
  const CLine2d alongEdge(CVec2d(2, 0), CVec2d(8, 0));
  EXPECT_EQ(F::linePolyPosition(&inside, square, -1), kora::kCurvePolyInside);
  EXPECT_EQ(F::linePolyPosition(&crossing, square, -1), kora::kCurvePolyCrossing);
  EXPECT_EQ(F::linePolyPosition(&far, square, -1), kora::kCurvePolyApart);
  EXPECT_EQ(F::linePolyPosition(&alongEdge, square, -1), kora::kCurvePolyOnBoundary);
  EXPECT_EQ(F::linePolyPosition(std::vector<CVec2d>{{1, 1}, {5, 9}, {9, 1}}, square, -1), kora::kCurvePolyInside);
  EXPECT_EQ(F::linePolyPosition(std::vector<CVec2d>{{1, 1}, {5, 12}}, square, -1), kora::kCurvePolyCrossing);
}

// The star of the point-in-polygon benchmark, small.
CPolygon* Star(int n) {
  std::vector<CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    // Even points lie on radius 1 and odd ones on radius 0.5, which gives n / 2 spikes, 32 for n =
    // 64. Use an even n: with an odd one the last and the first point would both be on radius 1
    // and the pattern would break at the seam.
    const double a = 2 * kPi * i / n, r = i % 2 ? 0.5 : 1.0;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return PolygonOf({new CLoop(pts, true)});
}

TEST(PositionThreads, EachThreadUsesItsOwnJudge) {
  const CRefPtr<CPolygon> star(Star(64));
  std::vector<CVec2d> queries;
  // The factor 1.1 takes some points beyond the star's outer radius of 1, so the set covers
  // outside as well as inside.
  for (int i = 0; i < 2000; ++i) queries.push_back({std::cos(i * 0.37) * 1.1, std::sin(i * 0.61) * 1.1});
  std::vector<int> expected;
  for (const CVec2d& q : queries) expected.push_back(F::pointPolyPosition(q, star, 1e-6));

  // Both threads hold their judges at the same time, so that the
  // addresses cannot be reused, and each sets its own odd tolerance between
  // queries, which must not reach the other.
  std::atomic<int> arrived{0};
  // Each thread writes its own slot only, and the main thread reads them after both joins, so the
  // array needs no lock.
  kora::CPositionJudge* judges[2] = {nullptr, nullptr};
  std::atomic<int> mismatches{0};
  auto work = [&](int k) {
    judges[k] = tova::detail::threadPositionJudge();
    // First meeting point: neither thread starts its queries until both have fetched a judge.
    arrived.fetch_add(1);
    while (arrived.load() < 2) std::this_thread::yield();
    for (int round = 0; round < 5; ++round)
      for (size_t i = 0; i < queries.size(); ++i) {
        // Differences are counted in an atomic and checked once after the joins, since each thread
        // makes 10,000 passes through this loop.
        if (F::pointPolyPosition(queries[i], star, 1e-6) != expected[i]) mismatches.fetch_add(1);
        // The tolerance is left behind on purpose. At 0.6 the centre of the unit box, 0.5 from
        // each edge, would count as boundary, so the inside answer below proves that the box query
        // does not pick it up.
        tova::detail::threadPositionJudge()->SetDistEpsilon(k ? 0.6 : 0.0);
        if (F::pointBoxPosition(CVec2d(0.5, 0.5), CBox2d(0, 0, 1, 1)) != kora::kPosInside) mismatches.fetch_add(1);
      }
    // Second meeting point, on the same counter: the two further arrivals bring it to 4. It keeps
    // either thread from ending while the other still runs.
    arrived.fetch_add(1);
    while (arrived.load() < 4) std::this_thread::yield();
  };
  std::thread first(work, 0), second(work, 1);
  first.join();
  second.join();
  EXPECT_EQ(mismatches.load(), 0);
  ASSERT_TRUE(judges[0] && judges[1]);
  // Both threads have ended, so the pointers are compared here but not followed.
  EXPECT_NE(judges[0], judges[1]);
  EXPECT_NE(judges[0], tova::detail::threadPositionJudge());
}

}  // namespace
