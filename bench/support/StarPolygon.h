#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "SplitMix64.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Box2.h"
#include "kora/values/Pi.h"

namespace bench {

// star(n, seed): counter-clockwise, the first vertex not repeated; even
// vertices near radius 1, odd ones near 0.5, angles and radii jittered.
inline std::vector<kora::CVec2d> Star(int n, std::uint64_t seed) {
  using kora::kPi;
  SplitMix64 rng{seed};
  std::vector<kora::CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    const double u1 = rng.Uni(), u2 = rng.Uni();
    const double a = 2 * kPi * (i + 0.2 * (u1 - 0.5)) / n;
    const double r = (i % 2 == 0 ? 1.0 : 0.5) * (1 + 0.05 * (u2 - 0.5));
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

// The second operand of the Boolean workloads: pts turned by 7 degrees
// about the origin, then moved by 0.1 along x.
inline std::vector<kora::CVec2d> TurnedAndMoved(const std::vector<kora::CVec2d>& pts) {
  using kora::kPi;
  const double c = std::cos(7 * kPi / 180), s = std::sin(7 * kPi / 180);
  std::vector<kora::CVec2d> out;
  for (const kora::CVec2d& p : pts) out.emplace_back(c * p.x - s * p.y + 0.1, s * p.x + c * p.y);
  return out;
}

// A regular star of n edges, without jitter: tips at radius 1, notches at 0.5.
inline std::vector<kora::CVec2d> RegularStar(int n) {
  using kora::kPi;
  std::vector<kora::CVec2d> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n, r = i % 2 == 0 ? 1.0 : 0.5;
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

// count points uniform in the bounding box of pts, u then v per point.
inline std::vector<kora::CVec2d> PointsInBox(const std::vector<kora::CVec2d>& pts, int count, std::uint64_t seed) {
  kora::CBox2d box;
  for (const kora::CVec2d& p : pts) box.Extend(p);
  SplitMix64 rng{seed};
  std::vector<kora::CVec2d> out(count);
  for (kora::CVec2d& p : out) {
    const double u = rng.Uni(), v = rng.Uni();
    p = {box.min.x + u * box.Width(), box.min.y + v * box.Height()};
  }
  return out;
}

// One closed loop of lines through the points.
inline kora::CRefPtr<kora::CPolygon> LinePolygon(const std::vector<kora::CVec2d>& pts) {
  kora::CRefPtr<kora::CPolygon> polygon(new kora::CPolygon);
  polygon->AddLoop(new kora::CLoop(pts, true));
  return polygon;
}

// One loop through the points, each edge an arc bulging to the right of its
// direction by the sagitta (> 0): the arc star.
inline kora::CRefPtr<kora::CPolygon> ArcPolygon(const std::vector<kora::CVec2d>& pts, double sagitta) {
  kora::CLoop* loop = new kora::CLoop;
  for (size_t i = 0; i < pts.size(); ++i) {
    const kora::CVec2d a = pts[i], b = pts[(i + 1) % pts.size()];
    const double half = 0.5 * a.Distance(b), r = (half * half + sagitta * sagitta) / (2 * sagitta);
    loop->AddCurve(new kora::CArc2d((a + b) * 0.5 + (b - a).Normalized().Perp() * (r - sagitta), a, b, 1));
  }
  kora::CRefPtr<kora::CPolygon> p = new kora::CPolygon;
  p->AddLoop(loop);
  return p;
}

}  // namespace bench
