#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/query/PositionJudge.h"
#include "kora/query/detail/RegionEdges.h"
#include "kora/topology/Winding.h"

using namespace kora;
using namespace kora::testing;

namespace {

// A comb of `teeth` teeth along the top of a strip, turned by `angle` about
// the origin and moved by `shift`: long loops whose stretches of edges lie
// side by side, so that a point has some wholly to its left, some wholly to
// its right, some above or below it, and some round it. With `arcs`, the
// teeth's sides bulge as arcs (by a hundredth of their length); `reversed` gives
// the same curves the other way round, on the same points.
CLoop* Comb(int teeth, double angle, const CVec2d& shift, bool arcs, bool reversed = false) {
  std::vector<CVec2d> pts{{0, 0}, {static_cast<double>(teeth), 0}};
  for (int k = 0; k <= 2 * teeth; ++k) pts.emplace_back(teeth - 0.5 * k, k % 2 == 0 ? 10.0 : 1.0);
  const double c = std::cos(angle), s = std::sin(angle);
  for (CVec2d& p : pts) p = CVec2d(c * p.x - s * p.y, s * p.x + c * p.y) + shift;
  std::vector<CCurve2d*> curves;
  for (size_t i = 0; i < pts.size(); ++i) {
    const CVec2d a = pts[i], b = pts[(i + 1) % pts.size()];
    const bool line = !arcs || i < 2 || i + 1 == pts.size();
    const CVec2d mid = (a + b) * 0.5 + (b - a).Perp() * 0.01;
    if (reversed)
      curves.insert(curves.begin(), line ? static_cast<CCurve2d*>(new CLine2d(b, a)) : new CArc2d(b, mid, a));
    else
      curves.push_back(line ? static_cast<CCurve2d*>(new CLine2d(a, b)) : new CArc2d(a, mid, b));
  }
  CLoop* loop = new CLoop;
  for (CCurve2d* curve : curves) loop->AddCurve(curve);
  return loop;
}

// The start of every curve (a line's exactly on the boundary), points on
// every curve (rounded onto it) and off it on both sides (within the
// tolerance and beyond it), random points over the box.
struct CProbes {
  std::vector<CVec2d> points;
  int lineStarts = 0;
};
CProbes Probes(const CCoedgeList& loop, bench::SplitMix64& rng) {
  CProbes out;
  for (int i = 0; i < loop.CoedgeCount(); ++i) {
    const CCurve2d* c = loop.GetCurve(i);
    const double t = c->StartT() + rng.Uni() * (c->EndT() - c->StartT());
    const CVec2d m = c->GetPoint(t), normal = c->GetFirstDer(t).Perp().Normalized();
    out.points.push_back(c->StartPoint());
    out.lineStarts += c->Type() == CCurve2d::kLine;
    out.points.push_back(m);
    for (double d : {5e-7, -5e-7, 2e-6, -2e-6, 0.3, -0.3}) out.points.push_back(m + normal * d);
  }
  const CBox2d box = loop.Box();
  for (int i = 0; i < 2000; ++i)
    out.points.emplace_back(box.min.x + rng.Uni() * box.Width(), box.min.y + rng.Uni() * box.Height());
  return out;
}

ValuePosition ByWindingCounter(const std::vector<const CCoedgeList*>& loops, const CVec2d& p, double tol) {
  bool inside = false;
  for (const CCoedgeList* loop : loops) {
    const CWinding w = WindingNumber(*loop, p, tol);
    if (w.onBoundary) return kPosOnBoundary;
    inside = inside != (w.number != 0);
  }
  return inside ? kPosInside : kPosOutside;
}

}  // namespace

// The plain path, whose stretches of lines (over the coordinate arrays) and
// of arcs are dismissed or counted by their boxes, against the kernel's
// winding counter: one long loop, and the same as a hole in a rectangle (the
// loops' own way).
TEST(RegionEdges, LongLoopsAnswerAsTheWindingCounter) {
  bench::SplitMix64 rng{5};
  for (bool arcs : {false, true})
    for (const auto& [teeth, angle, shift] : {std::tuple<int, double, CVec2d>{150, 0, {0, 0}}, {97, 0.3, {1e3, -7}},
                                              {31, -1.1, {0.5, 0.25}}}) {
      // Arcs cost the winding counter more: half the teeth (still three runs).
      const int n = arcs ? teeth / 2 : teeth;
      CLoop* comb = Comb(n, angle, shift, arcs);
      const CRefPtr<CPolygon> single = PolygonOf({comb});
      CLoop* hole = Comb(n, angle, shift, arcs, true);
      CBox2d box = comb->Box();
      box.Inflate(1);
      const CRefPtr<CPolygon> holed = PolygonOf({Rectangle(box.min.x, box.min.y, box.max.x, box.max.y), hole});
      const CRegionEdges singleEdges(*single), holedEdges(*holed);
      const std::vector<const CCoedgeList*> singleLoops{single->GetLoop(0)},
          holedLoops{holed->GetLoop(0), holed->GetLoop(1)};
      const CProbes probes = Probes(*comb, rng);
      for (double tol : {g_DistEpsilon, 0.0}) {
        int differ = 0, boundary = 0;
        for (const CVec2d& p : probes.points) {
          const ValuePosition a = singleEdges.Classify(p, tol), b = holedEdges.Classify(p, tol);
          const ValuePosition wa = ByWindingCounter(singleLoops, p, tol), wb = ByWindingCounter(holedLoops, p, tol);
          boundary += a == kPosOnBoundary;
          if (a != wa || b != wb) {
            ADD_FAILURE() << (arcs ? "arcs " : "lines ") << p.x << ", " << p.y << " at " << tol << ": " << a << " / "
                          << wa << ", holed " << b << " / " << wb;
            if (++differ > 5) break;
          }
        }
        EXPECT_GE(boundary, tol > 0 ? comb->CoedgeCount() : probes.lineStarts) << "at " << tol;
      }
    }
}

// At tolerance 0 the boundary is exact: points exactly on horizontal,
// vertical and slanted lines, on vertices and on an arc's circle (points of
// a circle of radius 5 about the origin), each also a step of one ulp to
// either side; the plain path, the index and the winding counter alike.
TEST(RegionEdges, ExactContactAtToleranceZero) {
  const CRefPtr<CPolygon> lines = PolygonOf({PolylineLoop({{0, 0}, {3, 0.1}, {3, 2}, {0.1, 2}})});
  // A cap over a triangle: the arc's chord lies inside the region, at the
  // ray's height for points on it.
  CLoop* cap = new CLoop;
  cap->AddCurve(new CArc2d({0, 0}, {-4, 3}, {4, 3}, -1));
  cap->AddCurve(new CLine2d({4, 3}, {0, 1}));
  cap->AddCurve(new CLine2d({0, 1}, {-4, 3}));
  const CRefPtr<CPolygon> capped = PolygonOf({cap});
  CLoop* circle = new CLoop;
  circle->AddCurve(new CArc2d({0, 0}, 5, 0, 2 * kPi));
  const CRefPtr<CPolygon> disk = PolygonOf({circle});
  const double inf = INFINITY;
  const struct {
    const CPolygon* polygon;
    CVec2d p;
    double towardsX, towardsY;  // one ulp towards these, where not 0
    ValuePosition expected;
  } cases[] = {
      {lines, {1.5, 0.05}, 0, 0, kPosOnBoundary},  // slanted: y = x / 30
      {lines, {1.5, 0.05}, 0, inf, kPosInside},
      {lines, {1.5, 0.05}, 0, -inf, kPosOutside},
      {lines, {0.05, 1}, 0, 0, kPosOnBoundary},
      {lines, {0.05, 1}, inf, 0, kPosInside},
      {lines, {0.05, 1}, -inf, 0, kPosOutside},
      {lines, {3, 0.214}, 0, 0, kPosOnBoundary},  // vertical
      {lines, {3, 0.214}, -inf, 0, kPosInside},
      {lines, {3, 0.214}, inf, 0, kPosOutside},
      {lines, {1.898, 2}, 0, 0, kPosOnBoundary},  // horizontal
      {lines, {1.898, 2}, 0, -inf, kPosInside},
      {lines, {1.898, 2}, 0, inf, kPosOutside},
      {lines, {3, 0.1}, 0, 0, kPosOnBoundary},  // vertices
      {lines, {3, 0.1}, inf, 0, kPosOutside},
      {lines, {3, 0.1}, 0, -inf, kPosOutside},
      {lines, {3, 2}, 0, 0, kPosOnBoundary},
      {lines, {3, 2}, -inf, -inf, kPosInside},
      {lines, {0.1, 2}, 0, 0, kPosOnBoundary},
      {lines, {0.1, 2}, inf, -inf, kPosInside},
      {capped, {0, 3}, 0, 0, kPosInside},  // on the chord
      {capped, {2, 3}, 0, 0, kPosInside},
      {capped, {3, 4}, 0, 0, kPosOnBoundary},
      {capped, {3, 4}, 0, inf, kPosOutside},
      {capped, {3, 4}, 0, -inf, kPosInside},
      {capped, {0, 5}, 0, 0, kPosOnBoundary},
      {capped, {0, 5}, 0, inf, kPosOutside},
      {capped, {0, 5}, 0, -inf, kPosInside},
      {capped, {-3, 4}, 0, 0, kPosOnBoundary},
      {capped, {3, -4}, 0, 0, kPosOutside},  // on the circle, off the arc
      {capped, {4, 3}, 0, 0, kPosOnBoundary},
      {capped, {0, 1}, 0, 0, kPosOnBoundary},
      {capped, {0, 1}, 0, -inf, kPosOutside},
      {capped, {0, 1}, 0, inf, kPosInside},
      {disk, {4, -3}, 0, 0, kPosOnBoundary},
      {disk, {4, -3}, 0, -inf, kPosOutside},
      {disk, {4, -3}, 0, inf, kPosInside},
      {disk, {-5, 0}, 0, 0, kPosOnBoundary},
      {disk, {-5, 0}, inf, 0, kPosInside},
      {disk, {0, 0}, 0, 0, kPosInside},
  };
  CPositionJudge plain, indexed;
  plain.SetIndexThreshold(-1);
  indexed.SetIndexThreshold(0);
  for (const auto& c : cases) {
    const CVec2d p(c.towardsX != 0 ? std::nextafter(c.p.x, c.towardsX) : c.p.x,
                   c.towardsY != 0 ? std::nextafter(c.p.y, c.towardsY) : c.p.y);
    std::vector<const CCoedgeList*> loops;
    for (int i = 0; i < c.polygon->LoopCount(); ++i) loops.push_back(c.polygon->GetLoop(i));
    const auto at = [&] { return ::testing::Message() << p.x << ", " << p.y << " (" << c.towardsX << ", " << c.towardsY << ")"; };
    EXPECT_EQ(plain.GetPointPolygonPosition(p, c.polygon, 0.0), c.expected) << at();
    EXPECT_EQ(indexed.GetPointPolygonPosition(p, c.polygon, 0.0), c.expected) << at();
    EXPECT_EQ(ByWindingCounter(loops, p, 0.0), c.expected) << at();
  }
  // The chord's rule holds at every tolerance.
  EXPECT_EQ(plain.GetPointPolygonPosition({0, 3}, capped), kPosInside);
}

// More loops than fit the few windings once kept on the stack: 20 squares
// with a hole each, every other hole holding an island.
TEST(RegionEdges, ManyLoopsEachWithItsHoles) {
  const CRefPtr<CPolygon> polygon = new CPolygon;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      const double x = 3 * i, y = 3 * j;
      polygon->AddLoop(Rectangle(x, y, x + 2, y + 2));
      polygon->AddLoop(Rectangle(x + 0.5, y + 0.5, x + 1.5, y + 1.5, false));
      if ((i + j) % 2 == 0) polygon->AddLoop(Rectangle(x + 0.8, y + 0.8, x + 1.2, y + 1.2));
    }
  const CRegionEdges edges(*polygon);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      const double x = 3 * i, y = 3 * j;
      const bool island = (i + j) % 2 == 0;
      const struct {
        CVec2d p;
        ValuePosition expected;
      } cases[] = {{{x + 0.25, y + 1}, kPosInside},
                   {{x + 1, y + 1}, island ? kPosInside : kPosOutside},
                   {{x + 0.65, y + 1}, kPosOutside},
                   {{x + 2.5, y + 1}, kPosOutside},
                   {{x, y + 1}, kPosOnBoundary},
                   {{x + 1.5, y + 1}, kPosOnBoundary},
                   {{x + 1, y + 1.2}, island ? kPosOnBoundary : kPosOutside}};
      for (const auto& c : cases) EXPECT_EQ(edges.Classify(c.p, g_DistEpsilon), c.expected) << c.p.x << ", " << c.p.y;
    }
}
