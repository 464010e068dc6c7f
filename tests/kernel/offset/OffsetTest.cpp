#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "bench/support/StarPolygon.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/offset/Offset.h"
#include "kora/build/PolygonBuilder.h"

namespace kora {
namespace {

using testing::kPi;
using testing::PolygonOf;
using testing::PolylineLoop;
using testing::Rectangle;

// The result of one offset call, freed at the end of the test.
struct Offset {
  std::unique_ptr<COffsetCoedgeMap> map;
  CRefPtr<CPolygon> region;
};

Offset OffsetPolygon(const CPolygon* polygon, double d) {
  CPolygon* out = reinterpret_cast<CPolygon*>(1);
  Offset r;
  r.map.reset(PolygonOffset(polygon, out, d));
  r.region = out;
  return r;
}

Offset OffsetPolygon(const CPolygon* polygon, const std::vector<double>& d) {
  CPolygon* out = nullptr;
  Offset r;
  r.map.reset(PolygonOffset(polygon, out, d));
  r.region = out;
  return r;
}

// Every coedge of the result maps back to an input coedge that maps forward
// to a coedge of the same input (the first piece it left).
void ExpectMapConsistent(const COffsetCoedgeMap& map, const CPolygon& region) {
  for (int l = 0; l < region.LoopCount(); ++l)
    for (int c = 0; c < region.GetLoop(l)->CoedgeCount(); ++c) {
      CoedgeIndexStru init, back;
      if (!map.GetInitCoedge(l, c, init)) continue;
      ASSERT_TRUE(map.GetCOffsetCoedge(init.loop, init.coedge, back));
      CoedgeIndexStru again;
      ASSERT_TRUE(map.GetInitCoedge(back.loop, back.coedge, again));
      EXPECT_EQ(again.loop, init.loop);
      EXPECT_EQ(again.coedge, init.coedge);
    }
}

TEST(PolygonOffset, RectanglesInwardShrinkAndOutwardMitre) {
  struct Case {
    double w, h, d;
  } cases[] = {{10, 4, 1}, {10, 4, 1.9}, {10, 4, -1}, {3, 3, -0.25}, {1e4, 2e3, 250}};
  for (const Case& c : cases) {
    CRefPtr<CPolygon> rect(PolygonOf({Rectangle(0, 0, c.w, c.h)}));
    Offset r = OffsetPolygon(rect, c.d);
    ASSERT_TRUE(r.map);
    ASSERT_TRUE(r.region) << c.d;
    EXPECT_NEAR(r.region->Area(), (c.w - 2 * c.d) * (c.h - 2 * c.d), 1e-9 * c.w * c.h);
    EXPECT_TRUE(r.region->IsValid(0x101F));
    ASSERT_EQ(r.region->LoopCount(), 1);
    EXPECT_TRUE(r.region->IsRectangle());
    const CBox2d box = r.region->Box();
    EXPECT_NEAR(box.min.x, c.d, 1e-9 * c.w);
    for (int i = 0; i < 4; ++i) {
      CoedgeIndexStru out, init;
      ASSERT_TRUE(r.map->GetCOffsetCoedge(0, i, out));
      ASSERT_TRUE(r.map->GetInitCoedge(out.loop, out.coedge, init));
      EXPECT_EQ(init.coedge, i);
      // The offset coedge is parallel to its input, at the distance.
      const CCurve2d* in = rect->GetLoop(0)->GetCurve(i);
      const CCurve2d* off = r.region->GetLoop(out.loop)->GetCurve(out.coedge);
      EXPECT_NEAR(in->StartVt().Cross(off->StartVt()), 0, 1e-12);
      EXPECT_NEAR((off->StartPoint() - in->StartPoint()).Dot(in->StartVt().Perp()), c.d, 1e-9 * c.w);
    }
  }
}

// The hole grows round the shrinking outer loop without touching it: the
// offset is empty, not a hole around its own outer loop.
TEST(PolygonOffset, AHoleGrownRoundItsOuterLoopLeavesNothing) {
  CRefPtr<CPolygon> input(PolygonOf({Rectangle(0, 0, 4, 4), Rectangle(1.5, 1.5, 2.5, 2.5, false)}));
  CPolygon* out = nullptr;
  std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(input, out, 1.2));
  const CRefPtr<CPolygon> result(out);
  EXPECT_TRUE(!result || (result->IsValid() && std::fabs(result->Area()) < 1e-9));
}

TEST(PolygonOffset, ArcsKeepTheirCentres) {
  // A slot of straight sides 6 long and round ends of radius 2, and the
  // same as a hole in a larger rectangle.
  for (double d : {0.5, -1.0, 1.99}) {
    CRefPtr<CPolygon> slot(PolygonOf({testing::Slot(6, 2)}));
    Offset r = OffsetPolygon(slot, d);
    ASSERT_TRUE(r.region);
    const double R = 2 - d;
    EXPECT_NEAR(r.region->Area(), 2 * R * 6 + kPi * R * R, 1e-9);
    EXPECT_TRUE(r.region->IsValid(0x101F));
    for (int i : {1, 3}) {
      CoedgeIndexStru out;
      ASSERT_TRUE(r.map->GetCOffsetCoedge(0, i, out));
      const auto* in = static_cast<const CArc2d*>(slot->GetLoop(0)->GetCurve(i));
      const auto* arc = dynamic_cast<const CArc2d*>(r.region->GetLoop(out.loop)->GetCurve(out.coedge));
      ASSERT_NE(arc, nullptr);
      EXPECT_EQ(arc->Center(), in->Center());
      EXPECT_NEAR(arc->Radius(), R, 1e-12);
    }
  }
  // A hole grows by a positive distance (into the region) and shrinks by a negative one.
  for (double d : {0.5, -1.0}) {
    CLoop* hole = testing::Slot(6, 2);
    hole->Translate({2, 4});
    hole->Reverse();
    CRefPtr<CPolygon> plate(PolygonOf({Rectangle(-2, -2, 12, 14), hole}));
    Offset r = OffsetPolygon(plate, d);
    ASSERT_TRUE(r.region);
    ASSERT_EQ(r.region->LoopCount(), 2);
    const double R = 2 + d;
    EXPECT_NEAR(r.region->Area(), (14 - 2 * d) * (16 - 2 * d) - (2 * R * 6 + kPi * R * R), 1e-9);
    EXPECT_TRUE(r.region->IsValid(0x101F));
    ExpectMapConsistent(*r.map, *r.region);
  }
}

TEST(PolygonOffset, PerEdgeDistancesWithZeros) {
  CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  struct Case {
    std::vector<double> d;
    double area;
  } cases[] = {
      {{2, 0, 0, 0}, 80},      // one side in: the neighbours are trimmed
      {{-2, 0, 0, 0}, 120},    // one side out: the neighbours are prolonged
      {{1, 0, 2, 0}, 70},      // two opposite sides
      {{1, -1, 0, 0}, 99},     // in and out at one corner
      {{0, 0, 0, 0}, 100},
  };
  for (const Case& c : cases) {
    Offset r = OffsetPolygon(square, c.d);
    ASSERT_TRUE(r.region);
    EXPECT_NEAR(r.region->Area(), c.area, 1e-9);
    EXPECT_TRUE(r.region->IsRectangle());
    ExpectMapConsistent(*r.map, *r.region);
  }
}

TEST(PolygonOffset, ShortEdgeBetweenConvergingEdgesVanishes) {
  // A house whose roof edges meet a short ridge at 135 degrees: an inward
  // offset beyond 1/(2 tan 67.5°) of the ridge's length consumes it.
  CRefPtr<CPolygon> house(
      PolygonOf({PolylineLoop({{0, 0}, {10, 0}, {10, 4}, {5.5, 8.5}, {4.5, 8.5}, {0, 4}})}));
  Offset r = OffsetPolygon(house, 2);
  ASSERT_TRUE(r.region);
  ASSERT_EQ(r.region->LoopCount(), 1);
  EXPECT_EQ(r.region->GetLoop(0)->CoedgeCount(), 5);
  EXPECT_TRUE(r.map->IsVanished(0, 3));
  CoedgeIndexStru out;
  EXPECT_FALSE(r.map->GetCOffsetCoedge(0, 3, out));
  EXPECT_EQ(out.loop, -1);
  for (int i : {0, 1, 2, 4, 5}) EXPECT_TRUE(r.map->GetCOffsetCoedge(0, i, out)) << i;
  // The roof edges, shifted by 2, meet at x = 5, y = 8.5 + 0.5 - 2√2.
  const double apex = 9 - 2 * std::sqrt(2.0);
  EXPECT_NEAR(r.region->Box().max.y, apex, 1e-9);
  EXPECT_NEAR(r.region->Box().min.y, 2, 1e-12);
  EXPECT_TRUE(r.region->IsValid(0x101F));
  ExpectMapConsistent(*r.map, *r.region);
}

TEST(CoedgeListOffset, ZeroLengthStopGivesSquareEnd) {
  // A straight chain with a stop across it at x = 10: only the part before
  // the stop moves, and the stop becomes its square end.
  CRefPtr<CCoedgeList> chain(new CCoedgeList);
  chain->AddCurve(new CLine2d({0, 0}, {10, 0}));
  chain->AddCurve(new CLine2d({10, 0}, {0, 1}, {0, 0}));
  chain->AddCurve(new CLine2d({10, 0}, {20, 0}));
  const double d[] = {2, 0, 0};
  CCoedgeList* out = nullptr;
  std::unique_ptr<COffsetCoedgeMap> map(CoedgeListOffset(chain, out, d));
  CRefPtr<CCoedgeList> result(out);
  ASSERT_TRUE(map && result);
  ASSERT_EQ(result->CoedgeCount(), 3);
  EXPECT_TRUE(result->IsConnected());
  EXPECT_EQ(result->GetCurve(0)->StartPoint(), CVec2d(0, 2));
  EXPECT_NEAR(result->GetCurve(0)->EndPoint().Distance({10, 2}), 0, 1e-12);
  EXPECT_NEAR(result->GetCurve(1)->Length(), 2, 1e-12);
  EXPECT_NEAR(result->GetCurve(1)->StartVt().x, 0, 1e-12);
  EXPECT_NEAR(result->GetCurve(2)->StartPoint().Distance({10, 0}), 0, 1e-12);
  CoedgeIndexStru init;
  ASSERT_TRUE(map->GetInitCoedge(0, 1, init));
  EXPECT_EQ(init.coedge, 1);

  // In a loop: the bottom of a square split by a stop at x = 4, the part
  // left of it moved in by 3, its right part and the other sides left.
  CRefPtr<CLoop> loop(new CLoop);
  loop->AddCurve(new CLine2d({0, 0}, {4, 0}));
  loop->AddCurve(new CLine2d({4, 0}, {0, 1}, {0, 0}));
  loop->AddCurve(new CLine2d({4, 0}, {10, 0}));
  loop->AddCurve(new CLine2d({10, 0}, {10, 10}));
  loop->AddCurve(new CLine2d({10, 10}, {0, 10}));
  loop->AddCurve(new CLine2d({0, 10}, {0, 0}));
  const double dl[] = {3, 0, 0, 0, 0, 0};
  CPolygon* region = nullptr;
  map.reset(CoedgeListOffset(loop, region, dl));
  CRefPtr<CPolygon> held(region);
  ASSERT_TRUE(map && region);
  EXPECT_NEAR(region->Area(), 100 - 12, 1e-9);
  EXPECT_TRUE(region->IsValid(0x101F));
  EXPECT_EQ(region->GetLoop(0)->CoedgeCount(), 6);
}

TEST(PolygonOffset, InwardOffsetSplitsADumbbell) {
  // Two 10 x 10 squares joined by a corridor 2 wide: an inward offset by
  // 1.5 closes the corridor and leaves two 7 x 7 squares.
  CRefPtr<CPolygon> dumbbell(PolygonOf({PolylineLoop(
      {{0, 0}, {10, 0}, {10, 4}, {20, 4}, {20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 6}, {10, 6}, {10, 10}, {0, 10}})}));
  Offset r = OffsetPolygon(dumbbell, 1.5);
  ASSERT_TRUE(r.map);
  ASSERT_TRUE(r.region);
  EXPECT_EQ(r.region->LoopCount(), 2);
  EXPECT_NEAR(r.region->Area(), 98, 1e-9);
  EXPECT_TRUE(r.region->IsValid(0x101F));
  for (int i = 0; i < r.region->LoopCount(); ++i) EXPECT_EQ(r.region->GetLoop(i)->ClockSign(), 1);
  EXPECT_TRUE(r.map->IsVanished(0, 2));  // the corridor's walls
  EXPECT_TRUE(r.map->IsVanished(0, 8));
  ExpectMapConsistent(*r.map, *r.region);
}

TEST(PolygonOffset, OffsetBeyondThePolygonLeavesNothing) {
  CRefPtr<CPolygon> rect(PolygonOf({Rectangle(0, 0, 10, 4)}));
  for (double d : {2.0, 2.5, 100.0}) {
    Offset r = OffsetPolygon(rect, d);
    ASSERT_TRUE(r.map) << d;
    EXPECT_FALSE(r.region) << d;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(r.map->IsVanished(0, i));
  }
  CRefPtr<CPolygon> circle(PolygonOf({testing::Circle({0, 0}, 1)}));
  Offset r = OffsetPolygon(circle, 1.5);
  ASSERT_TRUE(r.map);
  EXPECT_FALSE(r.region);
}

// Distances that carry the curves beyond where the tolerance holds, outward
// or inward, are refused before the crossings of the raw offset are searched
// (on a 10,000-edge star that search took seconds a call).
TEST(PolygonOffset, HugeDistancesAreRefusedAtOnce) {
  const CRefPtr<CPolygon> star = bench::LinePolygon(bench::Star(10000, 3));
  for (double d : {1e15, -1e15, 1e300}) {
    CPolygon* out = nullptr;
    std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(star, out, d));
    EXPECT_FALSE(map) << d;
    EXPECT_EQ(out, nullptr) << d;
  }
}

TEST(PolygonOffset, BadInput) {
  CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  CPolygon* out = reinterpret_cast<CPolygon*>(1);
  EXPECT_EQ(PolygonOffset(nullptr, out, 1.0), nullptr);
  EXPECT_EQ(out, nullptr);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(PolygonOffset(square, out, nan), nullptr);
  EXPECT_EQ(PolygonOffset(square, out, std::numeric_limits<double>::infinity()), nullptr);
  EXPECT_EQ(PolygonOffset(square, out, 1.0, 1), nullptr);  // no such connect option
  EXPECT_EQ(PolygonOffset(square, out, static_cast<const double*>(nullptr)), nullptr);
  EXPECT_EQ(PolygonOffsetLoop(square, 3, out, 1.0), nullptr);
  EXPECT_EQ(out, nullptr);

  // A duplicated vertex is a zero-length edge: it vanishes, the rest offsets.
  CRefPtr<CPolygon> dup(PolygonOf({PolylineLoop({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}})}));
  Offset r = OffsetPolygon(dup, 1);
  ASSERT_TRUE(r.region);
  EXPECT_NEAR(r.region->Area(), 64, 1e-9);
  EXPECT_TRUE(r.map->IsVanished(0, 1));

  // A loop of no area offsets to nothing; a bow tie and NaN coordinates give
  // a valid region or none.
  CRefPtr<CPolygon> flat(PolygonOf({PolylineLoop({{0, 0}, {10, 0}, {5, 0}})}));
  r = OffsetPolygon(flat, 1);
  EXPECT_FALSE(r.region);
  CRefPtr<CPolygon> bowtie(PolygonOf({PolylineLoop({{0, 0}, {10, 10}, {10, 0}, {0, 10}})}));
  for (double d : {0.5, -0.5}) {
    r = OffsetPolygon(bowtie, d);
    if (r.region) {
      EXPECT_TRUE(r.region->IsValid(0x101F));
    }
  }
  CRefPtr<CPolygon> broken(PolygonOf({PolylineLoop({{0, 0}, {nan, 0}, {10, 10}})}));
  r = OffsetPolygon(broken, 1);
  EXPECT_FALSE(r.region);
}

// Counted distances must be one per coedge; the pointer forms read that many.
TEST(PolygonOffset, CountedDistancesMustMatchTheCoedges) {
  CRefPtr<CPolygon> square(PolygonOf({Rectangle(0, 0, 10, 10)}));
  const CLoop* loop = square->GetLoop(0);
  const std::vector<double> two = {1, 2}, five = {1, 1, 1, 1, 1}, four = {1, 2, 1, 2};
  for (const std::vector<double>* wrong : {&two, &five}) {
    CPolygon* region = reinterpret_cast<CPolygon*>(1);
    CCoedgeList* chain = reinterpret_cast<CCoedgeList*>(1);
    EXPECT_EQ(PolygonOffset(square, region, *wrong), nullptr);
    EXPECT_EQ(region, nullptr);
    region = reinterpret_cast<CPolygon*>(1);
    EXPECT_EQ(CoedgeListOffset(loop, region, *wrong), nullptr);
    EXPECT_EQ(region, nullptr);
    EXPECT_EQ(CoedgeListOffset(loop, chain, *wrong), nullptr);
    EXPECT_EQ(chain, nullptr);
  }
  Offset counted = OffsetPolygon(square, four);
  CPolygon* out = nullptr;
  std::unique_ptr<COffsetCoedgeMap> map(PolygonOffset(square, out, four.data()));
  CRefPtr<CPolygon> pointed(out);
  ASSERT_TRUE(counted.region && pointed);
  EXPECT_NEAR(counted.region->Area(), 6 * 8, 1e-9);
  EXPECT_NEAR(pointed->Area(), counted.region->Area(), 1e-12);
}

TEST(PolygonOffsetLoop, OffsetsOneLoopOnItsOwn) {
  CRefPtr<CPolygon> plate(PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(4, 4, 6, 6, false)}));
  CPolygon* out = nullptr;
  std::unique_ptr<COffsetCoedgeMap> map(PolygonOffsetLoop(plate, 1, out, -0.5));
  CRefPtr<CPolygon> region(out);
  ASSERT_TRUE(map && region);
  // The hole offset on its own, to its right: it shrinks to 1 x 1, and stays clockwise.
  ASSERT_EQ(region->LoopCount(), 1);
  EXPECT_EQ(region->GetLoop(0)->ClockSign(), -1);
  EXPECT_NEAR(region->Area(), -1, 1e-12);
  CoedgeIndexStru o, init;
  ASSERT_TRUE(map->GetCOffsetCoedge(1, 2, o));
  ASSERT_TRUE(map->GetInitCoedge(o.loop, o.coedge, init));
  EXPECT_EQ(init.loop, 1);
  EXPECT_EQ(init.coedge, 2);
}

TEST(Curve2dOffset, CurvesOfEachKind) {
  CRefPtr<CCurve2d> l(new CLine2d({0, 0}, {4, 0}));
  CRefPtr<CCurve2d> ol(Curve2dOffsetWithoutSelfIntersect(l, 1));
  ASSERT_TRUE(ol);
  EXPECT_EQ(ol->StartPoint(), CVec2d(0, 1));
  CRefPtr<CCurve2d> arc(new CArc2d({1, 1}, 3, 0, kPi / 2, -1));
  CRefPtr<CCurve2d> oa(Curve2dOffsetWithoutSelfIntersect(arc, 1));  // clockwise: left is outward
  ASSERT_TRUE(oa);
  EXPECT_EQ(static_cast<CArc2d*>(oa.get())->Center(), CVec2d(1, 1));
  EXPECT_DOUBLE_EQ(static_cast<CArc2d*>(oa.get())->Radius(), 4);
  EXPECT_EQ(Curve2dOffsetWithoutSelfIntersect(arc, -3), nullptr);
  EXPECT_EQ(Curve2dOffsetWithoutSelfIntersect(arc, std::nan("")), nullptr);
  EXPECT_EQ(Curve2dOffsetWithoutSelfIntersect(nullptr, 1), nullptr);

  // An ellipse of radii 4 and 2 (tightest bend radius 1): every point of the
  // offset lies at the distance from the ellipse; inward beyond 1 it would cusp.
  CRefPtr<CCurve2d> ellipse(new CEllipse2d({0, 0}, {1, 0}, 4, 2, 0, 2 * kPi));
  for (double d : {0.5, -1.5}) {
    CRefPtr<CCurve2d> oe(Curve2dOffsetWithoutSelfIntersect(ellipse, d));
    ASSERT_TRUE(oe) << d;
    for (int k = 0; k <= 64; ++k) {
      const CVec2d p = oe->GetPoint(oe->StartT() + (oe->EndT() - oe->StartT()) * k / 64);
      EXPECT_NEAR(p.Distance(ellipse->GetPerpPt(p)), std::abs(d), 1e-6);
    }
  }
  EXPECT_EQ(Curve2dOffsetWithoutSelfIntersect(ellipse, 1.2), nullptr);
}

TEST(PolygonOffset, LoopWithAnEllipseStaysAtTheDistance) {
  // Half an ellipse (radii 4 and 2) closed by its diameter, offset inward
  // by 0.5: the spline offset joins the shifted diameter, and every point of
  // the result boundary lies at least the distance from the input.
  CRefPtr<CLoop> d(new CLoop);
  d->AddCurve(new CEllipse2d({0, 0}, {1, 0}, 4, 2, 0, kPi));
  d->AddCurve(new CLine2d({-4, 0}, {4, 0}));
  CRefPtr<CPolygon> shape(PolygonOf({d.get()}));
  Offset r = OffsetPolygon(shape, 0.5);
  ASSERT_TRUE(r.region);
  ASSERT_EQ(r.region->LoopCount(), 1);
  EXPECT_TRUE(r.region->IsValid(0x101F));
  EXPECT_LT(r.region->Area(), shape->Area());
  const CLoop* loop = r.region->GetLoop(0);
  double nearest = INFINITY;
  for (int c = 0; c < loop->CoedgeCount(); ++c)
    for (int k = 0; k <= 32; ++k) {
      const CCurve2d* curve = loop->GetCurve(c);
      const CVec2d p = curve->GetPoint(curve->StartT() + (curve->EndT() - curve->StartT()) * k / 32);
      for (int i = 0; i < 2; ++i) {
        const CCurve2d* in = d->GetCurve(i);
        const double t = std::clamp(in->GetNearestT(p), in->StartT(), in->EndT());
        nearest = std::min(nearest, in->GetPoint(t).Distance(p));
      }
    }
  EXPECT_NEAR(nearest, 0.5, 1e-6);
}

TEST(PolygonOffset, RandomLoopsOfLinesAndArcsGiveValidRegions) {
  // Random grid loops (many nearly tangent circles after the offset, arcs of
  // more than half a turn), uniform and per-edge distances: every valid input
  // gives a valid region or none, with a consistent map.
  int regions = 0;
  for (bool perEdge : {false, true}) {
    std::mt19937 rng(1), edges(2);
    std::uniform_real_distribution<double> dist(-1.5, 1.5);
    for (int k = 0; k < 2000; ++k) {
      CRefPtr<CLoop> loop(testing::RandomLoopOfLinesAndArcs(rng));
      if (!loop) continue;
      if (loop->ClockSign() < 0) loop->Reverse();
      CRefPtr<CPolygon> p(PolygonOf({loop.get()}));
      std::vector<double> ds(loop->CoedgeCount(), dist(rng));
      if (perEdge) {
        for (double& v : ds) v = edges() % 2 ? 0 : dist(edges);
      }
      Offset r = OffsetPolygon(p, ds);
      ASSERT_TRUE(r.map) << k;
      // Whatever the input, no curve of a result is shorter than the tolerance.
      if (r.region) {
        EXPECT_EQ(r.region->FailedChecks(CPolygon::kCheckCurves), 0u) << k;
      }
      if (!r.region || !p->IsValid(0x101F)) continue;
      ++regions;
      EXPECT_TRUE(r.region->IsValid(0x101F)) << k << " " << r.region->FailedChecks(0x101F);
      ExpectMapConsistent(*r.map, *r.region);
    }
  }
  EXPECT_GT(regions, 800);
}

TEST(PolygonOffset, FoldedStarsLeaveNoCurveShorterThanTheTolerance) {
  // Thin spikes whose offsets fold over their neighbours: the clean-up meets
  // raw crossings a fraction of g_DistEpsilon apart, and the piece between
  // them must not reach the result.
  struct Case {
    int n;
    std::uint64_t seed;
    double d;
    bool everyOther;  // odd edges stay where they are
  } cases[] = {{62, 4, 0.095, false}, {126, 3, 0.05, false}, {256, 2, 0.05, true}};
  for (const Case& c : cases) {
    const std::vector<CVec2d> pts = bench::Star(c.n, c.seed);
    CRefPtr<CPolygon> star = bench::LinePolygon(pts);
    std::vector<double> ds(c.n, c.d);
    if (c.everyOther)
      for (int j = 1; j < c.n; j += 2) ds[j] = 0;
    Offset r = OffsetPolygon(star, ds);
    ASSERT_TRUE(r.map && r.region) << c.n;
    EXPECT_TRUE(r.region->IsValid(0x101F)) << c.n << " " << r.region->FailedChecks(0x101F);
    EXPECT_GT(r.region->Area(), 0);
    EXPECT_LT(r.region->Area(), star->Area());
    ExpectMapConsistent(*r.map, *r.region);
    if (c.everyOther) continue;
    // Moving a vertex by a sliver keeps the result at the distance.
    const CLoop& in = *star->GetLoop(0);
    for (int l = 0; l < r.region->LoopCount(); ++l)
      for (int k = 0; k < r.region->GetLoop(l)->CoedgeCount(); ++k) {
        const CVec2d p = r.region->GetLoop(l)->GetCurve(k)->StartPoint();
        double nearest = INFINITY;
        for (int i = 0; i < in.CoedgeCount(); ++i) {
          const CCurve2d* e = in.GetCurve(i);
          nearest = std::min(nearest, e->GetPoint(std::clamp(e->GetNearestT(p), e->StartT(), e->EndT())).Distance(p));
        }
        EXPECT_GT(nearest, c.d - 1e-6) << c.n << " " << k;
      }
  }
}

// After the clean-up every result coedge still lies on the offset of the
// input coedge the map names: its middle sits at that coedge's own distance
// to the left of its line, for per-edge distances that fold the spikes.
TEST(PolygonOffset, CleanedUpCoedgesMapToTheEdgeTheyOffset) {
  for (const std::uint64_t seed : {4, 5, 6}) {
    const std::vector<CVec2d> pts = bench::Star(200, seed);
    CRefPtr<CPolygon> star = bench::LinePolygon(pts);
    bench::SplitMix64 rng{seed};
    std::vector<double> ds(pts.size());
    for (double& d : ds) d = (rng.Uni() < 0.5 ? -0.05 : 0.05) * (0.75 + 0.5 * rng.Uni());
    Offset r = OffsetPolygon(star, ds);
    ASSERT_TRUE(r.map && r.region) << seed;
    const CLoop& in = *star->GetLoop(0);
    int mapped = 0;
    for (int l = 0; l < r.region->LoopCount(); ++l)
      for (int k = 0; k < r.region->GetLoop(l)->CoedgeCount(); ++k) {
        CoedgeIndexStru init;
        if (!r.map->GetInitCoedge(l, k, init)) continue;
        ++mapped;
        const CCurve2d& c = *r.region->GetLoop(l)->GetCurve(k);
        const auto& e = static_cast<const CLine2d&>(*in.GetCurve(init.coedge));
        const CVec2d m = c.GetPoint(0.5 * (c.StartT() + c.EndT()));
        EXPECT_NEAR(e.Dir().Cross(m - e.Pos()), ds[init.coedge], 1e-9) << seed << " " << l << " " << k;
      }
    EXPECT_GT(mapped, 50) << seed;
  }
}

TEST(GPolygonBuilder, BandBetweenTwoOffsets) {
  CRefPtr<CCurve2d> line(new CLine2d({1, 1}, {4, 5}));
  struct Case {
    double d1, d2;
  } cases[] = {{1, 0}, {0, 2}, {0.5, 1.5}, {-1, 3}};
  for (const Case& c : cases) {
    CRefPtr<CPolygon> band(GPolygonBuilder::CreatePolygon(line, c.d1, c.d2));
    ASSERT_TRUE(band);
    EXPECT_NEAR(band->Area(), 5 * (c.d1 + c.d2), 1e-12);
    EXPECT_TRUE(band->IsValid(0x101F));
  }
  // An arc of a quarter turn, radius 5, either way round: an annulus sector.
  for (int sign : {1, -1}) {
    CRefPtr<CCurve2d> arc(new CArc2d({0, 0}, 5, 0, sign * kPi / 2, sign));
    CRefPtr<CPolygon> band(GPolygonBuilder::CreatePolygon(arc, 1, 2));
    ASSERT_TRUE(band);
    const double inner = sign > 0 ? 4 : 3, outer = sign > 0 ? 7 : 6;
    EXPECT_NEAR(band->Area(), kPi / 4 * (outer * outer - inner * inner), 1e-12);
    EXPECT_TRUE(band->IsValid(0x101F));
  }
  // A closed circle gives a ring, outer loop first.
  CRefPtr<CCurve2d> circle(new CArc2d({0, 0}, 5, 0, 2 * kPi, -1));
  CRefPtr<CPolygon> ring(GPolygonBuilder::CreatePolygon(circle, 1, 1));
  ASSERT_TRUE(ring);
  ASSERT_EQ(ring->LoopCount(), 2);
  EXPECT_EQ(ring->GetLoop(0)->ClockSign(), 1);
  EXPECT_NEAR(ring->Area(), kPi * (36 - 16), 1e-12);
  EXPECT_TRUE(ring->IsValid(0x101F));

  CRefPtr<CCurve2d> small(new CArc2d({0, 0}, 3, 0, 1, 1));
  EXPECT_EQ(GPolygonBuilder::CreatePolygon(small, 5, 0), nullptr);  // past its centre
  EXPECT_EQ(GPolygonBuilder::CreatePolygon(line, 1, -1), nullptr);
  EXPECT_EQ(GPolygonBuilder::CreatePolygon(line, std::nan(""), 1), nullptr);
  EXPECT_EQ(GPolygonBuilder::CreatePolygon(nullptr, 1, 1), nullptr);
}

}  // namespace
}  // namespace kora
