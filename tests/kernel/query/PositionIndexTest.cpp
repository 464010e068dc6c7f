#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/query/PositionJudge.h"
#include "kora/query/detail/EdgeGrid.h"
#include "kora/query/detail/RegionEdges.h"

using namespace kora;
using namespace kora::testing;

namespace {

using bench::SplitMix64;

CLoop* StarLoop(int n, double scale, const CVec2d& centre, SplitMix64& rng) {
  std::vector<CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * (i + 0.2 * (rng.Uni() - 0.5)) / n;
    const double r = scale * (i % 2 == 0 ? 1.0 : 0.5) * (1 + 0.05 * (rng.Uni() - 0.5));
    pts.push_back(centre + CVec2d(r * std::cos(a), r * std::sin(a)));
  }
  return new CLoop(pts, true);
}

// Points where answers are easy to get wrong: every vertex, points on and
// just off every edge (inside and outside the tolerance), edge midpoints,
// random points, and points on the lines of the grid's cells.
std::vector<CVec2d> Probes(const CPolygon& polygon, SplitMix64& rng) {
  std::vector<CVec2d> out;
  const CBox2d box = polygon.Box();
  for (int i = 0; i < polygon.LoopCount(); ++i)
    for (int k = 0; k < polygon.GetLoop(i)->CoedgeCount(); ++k) {
      const CCurve2d* c = polygon.GetLoop(i)->GetCurve(k);
      const double t = c->StartT() + rng.Uni() * (c->EndT() - c->StartT());
      const CVec2d p = c->GetPoint(t), n = c->GetFirstDer(t).Perp().Normalized();
      out.insert(out.end(), {c->StartPoint(), p, c->GetPoint(0.5 * (c->StartT() + c->EndT()))});
      for (double d : {5e-7, -5e-7, 2e-6, -2e-6, 1e-3, -1e-3}) out.push_back(p + n * d);
    }
  for (int i = 0; i < 4000; ++i)
    out.emplace_back(box.min.x + rng.Uni() * box.Width(), box.min.y + rng.Uni() * box.Height());
  for (int i = 0; i <= 64; ++i)
    for (int j = 0; j <= 64; ++j)
      out.emplace_back(box.min.x + i * box.Width() / 64, box.min.y + j * box.Height() / 64);
  return out;
}

// The share of the points that the index answers itself (the others go the
// plain way).
double AnsweredByTheIndex(const CPolygon& polygon, const std::vector<CVec2d>& points) {
  CRegionEdges edges(polygon);
  edges.BuildGrid(g_DistEpsilon);
  int answered = 0;
  for (const CVec2d& p : points) {
    ValuePosition result;
    answered += edges.Grid()->Classify(p, g_DistEpsilon, result);
  }
  return static_cast<double>(answered) / points.size();
}

// The plain path and the index built at a tolerance, side by side.
struct PlainAndIndex {
  PlainAndIndex(const CPolygon& polygon, double tol) : edges(polygon) {
    plain.SetIndexThreshold(-1);
    edges.BuildGrid(tol);
  }
  CPositionJudge plain;
  CRegionEdges edges;
};

}  // namespace

TEST(PositionIndex, AnswersAsThePlainPathDoes) {
  SplitMix64 rng{11};
  std::vector<CRefPtr<CPolygon>> polygons;
  polygons.emplace_back(PolygonOf({StarLoop(64, 1, {0, 0}, rng)}));
  polygons.emplace_back(PolygonOf({StarLoop(1000, 100, {0, 0}, rng)}));
  // Spikes by the hundred in a cell: long chains, pockets side by side.
  polygons.emplace_back(PolygonOf({StarLoop(6000, 1, {0, 0}, rng)}));
  // Holes, an island and a second outer loop, with axis-aligned edges on
  // round coordinates.
  polygons.emplace_back(PolygonOf({Rectangle(0, 0, 64, 64), Rectangle(8, 8, 56, 56, false), Rectangle(16, 16, 48, 48),
                                   Rectangle(24, 24, 40, 40, false), Rectangle(70, 0, 80, 64)}));
  // Lines and arcs: cells holding arcs go the plain way.
  polygons.emplace_back(PolygonOf({Slot(40, 10), Circle({20, 0}, 3, false)}));
  // The index asked directly (the judge leaves polygons this small to the
  // plain path); where it does not answer, the plain path does.
  for (const auto& polygon : polygons) {
    PlainAndIndex sides(*polygon, g_DistEpsilon);
    const CPositionJudge& plain = sides.plain;
    const CRegionEdges& edges = sides.edges;
    int differ = 0, boundary = 0, answered = 0;
    for (const CVec2d& p : Probes(*polygon, rng)) {
      const ValuePosition a = plain.GetPointPolygonPosition(p, polygon);
      ValuePosition b;
      if (edges.Grid()->Classify(p, g_DistEpsilon, b))
        ++answered;
      else
        b = a;
      differ += a != b;
      boundary += a == kPosOnBoundary;
      if (a != b) ADD_FAILURE() << p.x << ", " << p.y << ": plain " << a << ", indexed " << b;
      if (differ > 5) break;
    }
    EXPECT_GT(answered, 0);
    EXPECT_GT(boundary, 0);
  }
}

TEST(PositionIndex, FollowsChangesOfThePolygon) {
  CRefPtr<CLoop> shared(Rectangle(0, 0, 10, 10));
  CRefPtr<CPolygon> polygon(PolygonOf({shared}));
  CPositionJudge judge;
  judge.SetIndexThreshold(0);
  EXPECT_EQ(judge.GetPointPolygonPosition({5, 5}, polygon), kPosInside);
  polygon->Move({100, 0});
  EXPECT_EQ(judge.GetPointPolygonPosition({5, 5}, polygon), kPosOutside);
  EXPECT_EQ(judge.GetPointPolygonPosition({105, 5}, polygon), kPosInside);
  // The loop edited through another holder.
  shared->Reverse();
  shared->GetCoedge(0)->SetCurve(new CLine2d({100, 0}, {120, 0}));
  EXPECT_EQ(judge.GetPointPolygonPosition({115, 0}, polygon), kPosOnBoundary);
  polygon->AddLoop(Rectangle(102, 2, 104, 4, false));
  EXPECT_EQ(judge.GetPointPolygonPosition({103, 3}, polygon), kPosOutside);
  // A curve edited in place is seen after Touch().
  static_cast<CLine2d*>(polygon->GetLoop(1)->GetCurve(0))->Set({102, 2}, {102, 3});
  polygon->Touch();
  EXPECT_EQ(judge.GetPointPolygonPosition({102, 2.5}, polygon), kPosOnBoundary);
  // A new polygon where a freed one lived is not taken for it.
  polygon = nullptr;
  CRefPtr<CPolygon> other(PolygonOf({Rectangle(0, 0, 1, 1)}));
  EXPECT_EQ(judge.GetPointPolygonPosition({5, 5}, other), kPosOutside);
}

// Thousands of edges each crossing the whole region would put every edge in
// hundreds of cells: the grid grows coarser instead, and still answers.
TEST(PositionIndex, AnswersWhenEdgesCrossMostCells) {
  std::vector<CVec2d> zigzag;
  const int teeth = 20000;
  for (int i = 0; i <= teeth; ++i) {
    zigzag.emplace_back(i, 0.0);
    zigzag.emplace_back(i + 0.5, 1000.0);
  }
  zigzag.emplace_back(teeth, -1.0);
  zigzag.emplace_back(0, -1.0);
  CRefPtr<CPolygon> comb(PolygonOf({new CLoop(zigzag, true)}));
  CPositionJudge plain, indexed;
  plain.SetIndexThreshold(-1);
  indexed.SetIndexThreshold(0);
  SplitMix64 rng{5};
  std::vector<CVec2d> points;
  for (int i = 0; i < 50; ++i) {
    const CVec2d p(rng.Uni() * teeth, rng.Uni() * 1000);
    points.push_back(p);
    EXPECT_EQ(indexed.GetPointPolygonPosition(p, comb), plain.GetPointPolygonPosition(p, comb));
  }
  EXPECT_GT(AnsweredByTheIndex(*comb, points), 0.9);
  EXPECT_EQ(indexed.GetPointPolygonPosition({10.25, 1}, comb), kPosInside);
  EXPECT_EQ(indexed.GetPointPolygonPosition({10.75, 999}, comb), kPosOutside);
}

// Polygons the index must answer exactly as the plain path, at the default
// tolerance and at 0: vertices crowded into a few cells (the finer grids),
// a loop crossing itself, a loop far from the origin at a large scale.
TEST(PositionIndex, AnswersAsThePlainPathOnHardShapes) {
  SplitMix64 rng{21};
  std::vector<CRefPtr<CPolygon>> polygons;
  // A square whose bottom side starts with a fine zigzag of 1000 teeth.
  std::vector<CVec2d> crowded{{0, 0}};
  for (int i = 1; i <= 1000; ++i) crowded.emplace_back(i * 1e-3, i % 2 ? 1e-3 : 0.0);
  crowded.insert(crowded.end(), {{100, 0}, {100, 100}, {0, 100}});
  polygons.emplace_back(PolygonOf({new CLoop(crowded, true)}));
  // A pentagram of 200 points a side: its loop crosses itself.
  std::vector<CVec2d> star;
  for (int k = 0; k < 5; ++k) {
    const double a0 = 2 * kPi * (2 * k) / 5, a1 = 2 * kPi * (2 * k + 2) / 5;
    const CVec2d from(std::cos(a0), std::sin(a0)), to(std::cos(a1), std::sin(a1));
    for (int i = 0; i < 200; ++i) star.push_back(from + (to - from) * (i / 200.0));
  }
  polygons.emplace_back(PolygonOf({new CLoop(star, true)}));
  polygons.emplace_back(PolygonOf({StarLoop(1000, 1e6, {3e9, -7e9}, rng)}));
  for (const auto& polygon : polygons) {
    CPositionJudge plain, indexed;
    plain.SetIndexThreshold(-1);
    indexed.SetIndexThreshold(0);
    std::vector<CVec2d> probes = Probes(*polygon, rng);
    // Points where the crowded corner lies thickest.
    const CBox2d box = polygon->Box();
    for (int i = 0; i < 2000; ++i)
      probes.emplace_back(box.min.x + 1e-2 * rng.Uni() * box.Width(), box.min.y + 1e-2 * rng.Uni() * box.Height());
    int differ = 0, inside = 0;
    for (const CVec2d& p : probes) {
      const ValuePosition a = plain.GetPointPolygonPosition(p, polygon), b = indexed.GetPointPolygonPosition(p, polygon);
      inside += a == kPosInside;
      if (a != b && ++differ <= 5) ADD_FAILURE() << p.x << ", " << p.y << ": plain " << a << ", indexed " << b;
      if (plain.GetPointPolygonPosition(p, polygon, 0.0) != indexed.GetPointPolygonPosition(p, polygon, 0.0) &&
          ++differ <= 5)
        ADD_FAILURE() << p.x << ", " << p.y << " at tolerance 0";
    }
    EXPECT_GT(inside, 100);
    // Far from the origin the tolerance lies below the rounding of the
    // coordinates: points that near an edge go the plain way there.
    if (std::fabs(box.min.x) < 1e3) {
      EXPECT_GT(AnsweredByTheIndex(*polygon, probes), 0.99);
    }
  }
}

// Round every vertex, just inside and outside the tolerance and a little
// farther, in every direction: a pocket is skipped where the point lies
// beyond its far part in either of the guide's coordinates, so its bounds
// must hold the points its edges' boundary test needs.
TEST(PositionIndex, AnswersAsThePlainPathRoundTheVertices) {
  SplitMix64 rng{31};
  std::vector<CRefPtr<CPolygon>> polygons;
  polygons.emplace_back(PolygonOf({StarLoop(6000, 1, {0, 0}, rng)}));
  polygons.emplace_back(PolygonOf({StarLoop(300, 50, {20, -10}, rng)}));
  std::vector<CVec2d> comb{{0, 0}};
  for (int i = 1; i <= 400; ++i) comb.emplace_back(i * 0.25, i % 2 ? 3.0 : 0.5);
  comb.insert(comb.end(), {{101, 0}, {101, -2}, {0, -2}});
  polygons.emplace_back(PolygonOf({new CLoop(comb, true)}));
  // At a coarse tolerance the band of the boundary test, not the rounding,
  // widens the bounds most.
  for (const double e : {g_DistEpsilon, 1e-4}) {
    for (const auto& polygon : polygons) {
      PlainAndIndex sides(*polygon, e);
      int differ = 0, boundary = 0, answered = 0;
      for (int i = 0; i < polygon->LoopCount(); ++i)
        for (int k = 0; k < polygon->GetLoop(i)->CoedgeCount(); ++k) {
          const CVec2d v = polygon->GetLoop(i)->GetCurve(k)->StartPoint();
          for (double d : {0.5 * e, 0.99 * e, 1.01 * e, 2 * e, 5 * e, 1e-3})
            for (int j = 0; j < 8; ++j) {
              const double a = 2 * kPi * (j + rng.Uni()) / 8;
              const CVec2d p = v + CVec2d(std::cos(a), std::sin(a)) * d;
              for (double tol : {e, 0.0}) {
                const ValuePosition expected = sides.plain.GetPointPolygonPosition(p, polygon, tol);
                ValuePosition got;
                if (!sides.edges.Grid()->Classify(p, tol, got)) continue;
                ++answered;
                boundary += got == kPosOnBoundary;
                if (got != expected && ++differ <= 5)
                  ADD_FAILURE() << p.x << ", " << p.y << " at " << tol << ": plain " << expected << ", indexed " << got;
              }
            }
        }
      EXPECT_GT(answered, 1000);
      EXPECT_GT(boundary, 100);
    }
  }
}

// Points on the sides and at the corners of the cells, where a point
// belongs to two cells or four.
TEST(PositionIndex, AnswersAsThePlainPathOnCellSides) {
  SplitMix64 rng{31};
  const CRefPtr<CPolygon> star(PolygonOf({StarLoop(2000, 1, {0, 0}, rng)}));
  const CRefPtr<CPolygon> rooms(PolygonOf({Rectangle(0, 0, 64, 64), Rectangle(8, 8, 56, 56, false), Rectangle(16, 16, 48, 48)}));
  for (const auto& polygon : {star, rooms}) {
    CRegionEdges edges(*polygon);
    edges.BuildGrid(g_DistEpsilon);
    const std::vector<double>&xs = edges.Grid()->ColumnSides(), &ys = edges.Grid()->RowSides();
    std::vector<CVec2d> points;
    for (size_t i = 0; i < xs.size(); i += 3)
      for (size_t j = 0; j < ys.size(); j += 3) {
        points.emplace_back(xs[i], ys[j]);
        points.emplace_back(xs[i], ys[j] + rng.Uni() * (ys[1] - ys[0]));
        points.emplace_back(xs[i] + rng.Uni() * (xs[1] - xs[0]), ys[j]);
      }
    CPositionJudge plain, indexed;
    plain.SetIndexThreshold(-1);
    indexed.SetIndexThreshold(0);
    int differ = 0;
    for (const CVec2d& p : points)
      if (plain.GetPointPolygonPosition(p, polygon) != indexed.GetPointPolygonPosition(p, polygon) && ++differ <= 5)
        ADD_FAILURE() << p.x << ", " << p.y;
    EXPECT_GT(AnsweredByTheIndex(*polygon, points), 0.99);
  }
}

TEST(PositionIndex, NonFinitePointsGetTheNeutralAnswer) {
  CRefPtr<CPolygon> polygon(PolygonOf({Rectangle(0, 0, 10, 10)}));
  CPositionJudge judge;
  judge.SetIndexThreshold(0);
  EXPECT_EQ(judge.GetPointPolygonPosition({5, 5}, polygon), kPosInside);
  const double nan = std::nan(""), inf = INFINITY;
  for (const CVec2d& p : {CVec2d(nan, 5), CVec2d(5, nan), CVec2d(inf, 5), CVec2d(-inf, -inf)})
    EXPECT_EQ(judge.GetPointPolygonPosition(p, polygon), kPosUndetermined);
}
