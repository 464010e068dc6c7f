#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "bench/support/SplitMix64.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/topology/TopologyFixtures.h"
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

// The start of every line after a line (exactly on the boundary), points off
// every curve on both sides (within the tolerance and beyond it), random
// points over the box; and apart, points on the curves and the other starts
// (rounded onto them, or moved by the closing of a joint with an arc: the
// winding counter's boundary test at tolerance 0 is not exact there, the
// plain path's sign is).
struct CProbes {
  std::vector<CVec2d> off, onCurves;
  int lineStarts = 0;
};
CProbes Probes(const CCoedgeList& loop, bench::SplitMix64& rng) {
  CProbes out;
  for (int i = 0; i < loop.CoedgeCount(); ++i) {
    const CCurve2d* c = loop.GetCurve(i);
    const double t = c->StartT() + rng.Uni() * (c->EndT() - c->StartT());
    const CVec2d m = c->GetPoint(t), normal = c->GetFirstDer(t).Perp().Normalized();
    const int n = loop.CoedgeCount();
    const bool exact = c->Type() == CCurve2d::kLine && loop.GetCurve((i + n - 1) % n)->Type() == CCurve2d::kLine;
    (exact ? out.off : out.onCurves).push_back(c->StartPoint());
    out.lineStarts += exact;
    out.onCurves.push_back(m);
    for (double d : {5e-7, -5e-7, 2e-6, -2e-6, 0.3, -0.3}) out.off.push_back(m + normal * d);
  }
  const CBox2d box = loop.Box();
  for (int i = 0; i < 2000; ++i)
    out.off.emplace_back(box.min.x + rng.Uni() * box.Width(), box.min.y + rng.Uni() * box.Height());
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
        std::vector<CVec2d> points = probes.off;
        if (tol > 0) points.insert(points.end(), probes.onCurves.begin(), probes.onCurves.end());
        int differ = 0, boundary = 0;
        for (const CVec2d& p : points) {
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
