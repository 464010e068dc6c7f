#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/query/PositionJudge.h"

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

}  // namespace

TEST(PositionIndex, AnswersAsThePlainPathDoes) {
  SplitMix64 rng{11};
  std::vector<CRefPtr<CPolygon>> polygons;
  polygons.emplace_back(PolygonOf({StarLoop(64, 1, {0, 0}, rng)}));
  polygons.emplace_back(PolygonOf({StarLoop(1000, 100, {0, 0}, rng)}));
  // Holes, an island and a second outer loop, with axis-aligned edges on
  // round coordinates.
  polygons.emplace_back(PolygonOf({Rectangle(0, 0, 64, 64), Rectangle(8, 8, 56, 56, false), Rectangle(16, 16, 48, 48),
                                   Rectangle(24, 24, 40, 40, false), Rectangle(70, 0, 80, 64)}));
  // Lines and arcs: cells holding arcs go the plain way.
  polygons.emplace_back(PolygonOf({Slot(40, 10), Circle({20, 0}, 3, false)}));
  for (const auto& polygon : polygons) {
    CPositionJudge plain, indexed;
    plain.SetIndexThreshold(-1);
    indexed.SetIndexThreshold(0);
    int differ = 0, boundary = 0;
    for (const CVec2d& p : Probes(*polygon, rng)) {
      const ValuePosition a = plain.GetPointPolygonPosition(p, polygon), b = indexed.GetPointPolygonPosition(p, polygon);
      differ += a != b;
      boundary += a == kPosOnBoundary;
      if (a != b) ADD_FAILURE() << p.x << ", " << p.y << ": plain " << a << ", indexed " << b;
      if (differ > 5) break;
    }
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
// hundreds of cells: the grid declines, and the answers stay the plain ones.
TEST(PositionIndex, DeclinesWhenEdgesCrossMostCells) {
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
  for (int i = 0; i < 50; ++i) {
    const CVec2d p(rng.Uni() * teeth, rng.Uni() * 1000);
    EXPECT_EQ(indexed.GetPointPolygonPosition(p, comb), plain.GetPointPolygonPosition(p, comb));
  }
  EXPECT_EQ(indexed.GetPointPolygonPosition({10.25, 1}, comb), kPosInside);
  EXPECT_EQ(indexed.GetPointPolygonPosition({10.75, 999}, comb), kPosOutside);
}
