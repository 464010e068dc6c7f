/*
 * Intersects a curve with the edges of a polygon and checks the records: where they lie, their
 * order along the curve, and which edge each one names. There are two ways to ask, a free function
 * that takes the polygon on each call and an intersector built once for a polygon and queried
 * repeatedly. Both must give the same answer, first on hand-made cases and then on random lines
 * across a star. The remaining tests cover corners shared by two edges and input that yields
 * nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "bench/support/StarPolygon.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/query/CurvePolygonIntersect.h"
#include "support/SquarePolygons.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

using namespace kora;
using kora::testing::SquareWithHole;

namespace {

using kora::kPi;

struct Case {
  std::string name;
  std::function<CCurve2d*()> curve;
  std::vector<CVec2d> points;  // in order along the curve
  // The number of records flagged as the end of a stretch shared with an edge; a curve running
  // along one whole edge gives two.
  int overlapEnds;
};

}  // namespace

TEST(CurvePolygonIntersect, CrossingsOrderedAlongTheCurve) {
  // The expected points show an outer square from 0 to 4 with a hole from 1 to 3. A corner belongs
  // to two edges but must appear once. The circle about (2, 2) with radius sqrt(2) passes through
  // the four corners of the hole; it starts and ends at (1, 1), and that point is also listed
  // once.
  const Case cases[] = {
      {"through outer and hole", [] { return new CLine2d({-1, 2}, {5, 2}); }, {{0, 2}, {1, 2}, {3, 2}, {4, 2}}, 0},
      {"the other way", [] { return new CLine2d({5, 2}, {-1, 2}); }, {{4, 2}, {3, 2}, {1, 2}, {0, 2}}, 0},
      {"through vertices once each", [] { return new CLine2d({-1, -1}, {5, 5}); },
       {{0, 0}, {1, 1}, {3, 3}, {4, 4}}, 0},
      {"touching a corner", [] { return new CLine2d({-1, 1}, {1, -1}); }, {{0, 0}}, 0},
      {"along an edge", [] { return new CLine2d({-1, 0}, {5, 0}); }, {{0, 0}, {4, 0}}, 2},
      {"ending inside", [] { return new CLine2d({-1, 0.5}, {0.5, 0.5}); }, {{0, 0.5}}, 0},
      {"inside, no contact", [] { return new CLine2d({0.5, 0.5}, {3.5, 0.5}); }, {}, 0},
      {"far away", [] { return new CLine2d({10, 10}, {11, 11}); }, {}, 0},
      {"circle round the hole", [] { return new CArc2d({2, 2}, std::sqrt(2.0), -0.75 * kPi, -0.75 * kPi); },
       {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, 0},
  };
  CRefPtr<CPolygon> poly = SquareWithHole();
  // Built once and reused for all the cases, so a query that left state behind could show up in
  // the next one.
  CCurvePolygonIntersector indexed(poly.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CCurve2d> curve(c.curve());
    // Begins with three stale records, so the size check fails if the call appends instead of
    // replacing.
    std::vector<CurvePolygonInt> records(3);
    ASSERT_EQ(IntersectCurvePolygon(curve.get(), poly.get(), records), static_cast<int>(c.points.size()));
    ASSERT_EQ(records.size(), c.points.size());
    int overlapEnds = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_LT(records[i].point.Distance(c.points[i]), 1e-9) << i;
      EXPECT_LT(curve->GetPoint(records[i].t).Distance(records[i].point), 1e-9);
      // The loop and coedge indices must lead back to the edge that was hit, and edgeT is a
      // parameter on that edge, not on the query curve.
      const CCurve2d* edge = poly->GetLoop(records[i].loop)->GetCurve(records[i].coedge);
      EXPECT_LT(edge->GetPoint(records[i].edgeT).Distance(records[i].point), 1e-9);
      overlapEnds += records[i].overlap;
    }
    EXPECT_EQ(overlapEnds, c.overlapEnds);
    std::vector<CurvePolygonInt> again;
    indexed.Intersect(curve.get(), again);
    ASSERT_EQ(again.size(), records.size());
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].point, records[i].point);
  }
}

// A vertex met by two edges is named by the first edge in loop order.
TEST(CurvePolygonIntersect, VertexNamedByFirstEdge) {
  CRefPtr<CPolygon> poly = SquareWithHole();
  CLine2d diagonal({-1, -1}, {0.5, 0.5});
  std::vector<CurvePolygonInt> records;
  // The diagonal stops at (0.5, 0.5), short of the hole, so the outer corner (0, 0) is its single
  // contact.
  ASSERT_EQ(IntersectCurvePolygon(&diagonal, poly.get(), records), 1);
  EXPECT_EQ(records[0].loop, 0);
  EXPECT_EQ(records[0].coedge, 0);
}

TEST(CurvePolygonIntersect, BadInputGivesNothing) {
  CRefPtr<CPolygon> poly = SquareWithHole();
  CPolygon empty;
  CLine2d line({-1, 2}, {5, 2});
  CLine2d nan({NAN, 2}, {5, 2});
  // Filled beforehand so that the check for emptiness shows that a call failing on a null curve
  // still clears the list.
  std::vector<CurvePolygonInt> records(2);
  EXPECT_EQ(IntersectCurvePolygon(nullptr, poly.get(), records), 0);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(IntersectCurvePolygon(&nan, poly.get(), records), 0);
  EXPECT_EQ(IntersectCurvePolygon(&line, nullptr, records), 0);
  EXPECT_EQ(IntersectCurvePolygon(&line, &empty, records), 0);
  // Building an intersector without a polygon is allowed; its queries find nothing.
  CCurvePolygonIntersector none(nullptr);
  EXPECT_EQ(none.Intersect(&line, records), 0);
}

// The box hierarchy never gives another answer than the plain loop.
TEST(CurvePolygonIntersect, IndexAgreesWithPlainLoop) {
  bench::SplitMix64 rng{11};
  const CRefPtr<CPolygon> poly = bench::LinePolygon(bench::RegularStar(256));
  CCurvePolygonIntersector indexed(poly.get());
  std::vector<CurvePolygonInt> plain, fast;
  int total = 0;
  for (int i = 0; i < 200; ++i) {
    // Maps a draw between 0 and 1 onto -1 to 1, so 0.25 becomes -0.5.
    CLine2d line({2 * rng.Uni() - 1, 2 * rng.Uni() - 1}, {2 * rng.Uni() - 1, 2 * rng.Uni() - 1});
    const int k = IntersectCurvePolygon(&line, poly.get(), plain);
    ASSERT_EQ(indexed.Intersect(&line, fast), k);
    // The edge index is compared as well as the point, so a tie at a shared corner must be settled
    // the same way in whatever order the boxes are visited.
    for (int j = 0; j < k; ++j) {
      EXPECT_EQ(fast[j].point, plain[j].point);
      EXPECT_EQ(fast[j].coedge, plain[j].coedge);
    }
    total += k;
  }
  // Requires more than one crossing per line on average; otherwise the two paths could agree by
  // finding nothing.
  EXPECT_GT(total, 200);
}
