// Booleans against Open CASCADE's planar face Booleans on generated cases.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <cstdint>
#include <functional>

#include "bench/support/OcctFaces.h"
#include "bench/support/SplitMix64.h"
#include "kernel/region/RegionFixtures.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/values/Pi.h"

namespace kora::test {
namespace {

using bench::SplitMix64;

// Vertices round a centre at increasing angles, some edges bulging as arcs.
std::vector<V> Star(SplitMix64& rng, double cx, double cy, double r, int n, double arcShare) {
  std::vector<V> vs;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * (i + 0.7 * rng.Uni()) / n, rr = r * (0.6 + 0.4 * rng.Uni());
    vs.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a), 0});
  }
  for (int i = 0; i < n; ++i) {
    if (rng.Uni() >= arcShare) continue;
    const V& b = vs[(i + 1) % n];
    const double chord = std::hypot(b.x - vs[i].x, b.y - vs[i].y);
    vs[i].bulge = chord * (0.04 + 0.12 * rng.Uni()) * (rng.Uni() < 0.5 ? -1 : 1);
  }
  return vs;
}

CRefPtr<CPolygon> Valid(CRefPtr<CPolygon> p) { return p->IsValid() ? p : nullptr; }

// One generated pair of operands, of a kind chosen by the case number.
std::pair<CRefPtr<CPolygon>, CRefPtr<CPolygon>> MakeCase(int k) {
  SplitMix64 rng{static_cast<std::uint64_t>(1000 + k)};
  const int kind = k % 6;
  for (;;) {
    const std::vector<V> av = Star(rng, 0, 0, 1, 5 + static_cast<int>(rng.Uni() * 8), 0.4);
    CRefPtr<CPolygon> a = Valid(Region({Loop(av)}));
    CRefPtr<CPolygon> b;
    if (!a) continue;
    switch (kind) {
      case 0:  // overlapping
        b = Valid(Region({Loop(Star(rng, 0.3 + 0.6 * rng.Uni(), 0.5 * rng.Uni() - 0.25, 0.9, 6, 0.4))}));
        break;
      case 1: {  // with holes
        a = Valid(Region({Loop(av), Hole(Loop(Star(rng, 0, 0, 0.3, 5, 0.3)))}));
        b = Valid(Region({Loop(Star(rng, 0.5, 0.1, 0.8, 7, 0.4)), Hole(Loop(Star(rng, 0.5, 0.1, 0.25, 4, 0.3)))}));
        break;
      }
      case 2: {  // a shared edge: b built outward on an edge of a
        const V& p = av[0];
        const V& q = av[1];
        const double h = 0.3 + 0.5 * rng.Uni(), nx = (q.y - p.y), ny = -(q.x - p.x);
        b = Valid(Region({Loop({{q.x, q.y}, {p.x, p.y}, {p.x + h * nx, p.y + h * ny}, {q.x + h * nx, q.y + h * ny}})}));
        if (p.bulge != 0) b = nullptr;
        break;
      }
      case 3: {  // touching at a vertex, from outside
        std::vector<V> bv = Star(rng, 0, 0, 0.7, 5, 0.3);
        const double dx = 1.7 * av[0].x - bv[2].x, dy = 1.7 * av[0].y - bv[2].y;
        for (V& v : bv) v.x += dx, v.y += dy;
        bv[2].x = av[0].x;
        bv[2].y = av[0].y;
        b = Valid(Region({Loop(bv)}));
        break;
      }
      case 4: {  // nested: a smaller copy inside
        std::vector<V> bv = av;
        for (V& v : bv) v.x *= 0.5, v.y *= 0.5, v.bulge *= 0.5;
        b = Valid(Region({Loop(bv)}));
        break;
      }
      default:  // disjoint
        b = Valid(Region({Loop(Star(rng, 3, 0.5, 1, 6, 0.4))}));
        break;
    }
    if (b) return {a, b};
  }
}

// Area of an Open CASCADE result, or NaN when it fails.
double OracleArea(const std::function<BRepAlgoAPI_BooleanOperation*()>& make) {
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> op(make());
  if (!op->IsDone() || op->HasErrors()) return std::nan("");
  GProp_GProps props;
  BRepGProp::SurfaceProperties(op->Shape(), props);
  return props.Mass();
}

TEST(BooleanOracle, AreasAgreeWithOpenCascade) {
  CBooleanOperate2D op;
  int compared = 0;
  for (int k = 0; k < 36; ++k) {
    SCOPED_TRACE(k);
    const auto [a, b] = MakeCase(k);
    const auto circles = Circles({a, b});
    const TopoDS_Shape fa = bench::XYFaceCompound(*a), fb = bench::XYFaceCompound(*b);
    const double fuse = OracleArea([&] { return new BRepAlgoAPI_Fuse(fa, fb); });
    const double common = OracleArea([&] { return new BRepAlgoAPI_Common(fa, fb); });
    const double cut = OracleArea([&] { return new BRepAlgoAPI_Cut(fa, fb); });
    const bool touching = k % 6 == 3;
    const CRefPtr<CPolygon> u = op.Unite(a, b), i = op.Intersect(a, b), d = op.Subtract(a, b);
    if (std::isfinite(fuse)) ExpectRegion(u, fuse, circles, touching), ++compared;
    if (std::isfinite(common)) ExpectRegion(i, common < 1e-12 ? 0 : common, circles, touching), ++compared;
    if (std::isfinite(cut)) ExpectRegion(d, cut, circles, touching), ++compared;
  }
  EXPECT_GE(compared, 100);
}

}  // namespace
}  // namespace kora::test
