#include <cmath>
#include <vector>

#include "kora/core/detail/ReportError.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/offset/Offset.h"

namespace kora {
namespace {

constexpr int kMaxDepth = 14;

struct OffsetSample {
  double t;
  CVec2d point;
  CVec2d der;
};

// The point and derivative of the offset at t; false where the offset cusps
// (the curve bends tighter than the distance) or is not finite.
bool SampleOffset(const CCurve2d& c, double d, double t, OffsetSample& s) {
  const CVec2d der = c.GetFirstDer(t);
  const double len = der.Length();
  const double stretch = 1 - d * c.GetCurvature(t);
  if (!(len > 0) || !(stretch > 1e-9) || !std::isfinite(stretch)) return false;
  s = {t, c.GetPoint(t) + der.Perp() * (d / len), der * stretch};
  return std::isfinite(s.point.x) && std::isfinite(s.point.y);
}

CVec2d Bezier(const CVec2d* p, double u) {
  const double v = 1 - u;
  return p[0] * (v * v * v) + p[1] * (3 * v * v * u) + p[2] * (3 * v * u * u) + p[3] * (u * u * u);
}

// Appends the cubic pieces (three control points each after the first)
// that follow the offset from a to b within tol, splitting where they do not.
bool Fit(const CCurve2d& c, double d, const OffsetSample& a, const OffsetSample& b, double tol, int depth,
         std::vector<CVec2d>& points, std::vector<double>& breaks) {
  const double h = b.t - a.t;
  const CVec2d p[4] = {a.point, a.point + a.der * (h / 3), b.point - b.der * (h / 3), b.point};
  bool close = true;
  OffsetSample mid;
  for (double u : {0.25, 0.5, 0.75}) {
    OffsetSample s;
    if (!SampleOffset(c, d, a.t + u * h, s)) return false;
    if (u == 0.5) mid = s;
    if (Bezier(p, u).Distance(s.point) > tol) close = false;
  }
  if (!close && depth < kMaxDepth)
    return Fit(c, d, a, mid, tol, depth + 1, points, breaks) && Fit(c, d, mid, b, tol, depth + 1, points, breaks);
  points.insert(points.end(), {p[1], p[2], p[3]});
  breaks.push_back(b.t);
  return true;
}

// The offset of an ellipse or spline as a piecewise cubic spline on the
// curve's own parameters, C1 at the breaks.
CCurve2d* SplineOffset(const CCurve2d& c, double d) {
  const double t0 = c.StartT(), t1 = c.EndT();
  const double tol = 0.1 * g_DistEpsilon;
  const int pieces = 8;
  OffsetSample prev;
  if (!SampleOffset(c, d, t0, prev)) return nullptr;
  std::vector<CVec2d> points{prev.point};
  std::vector<double> breaks{t0};
  for (int k = 1; k <= pieces; ++k) {
    OffsetSample next;
    if (!SampleOffset(c, d, k == pieces ? t1 : t0 + (t1 - t0) * k / pieces, next)) return nullptr;
    if (!Fit(c, d, prev, next, tol, 0, points, breaks)) return nullptr;
    prev = next;
  }
  std::vector<double> knots(4, t0);
  for (size_t i = 1; i + 1 < breaks.size(); ++i) knots.insert(knots.end(), 3, breaks[i]);
  knots.insert(knots.end(), 4, t1);
  std::vector<double> weights(points.size(), 1.0);
  auto* s = new CNurbsCurve2d(3, std::move(knots), std::move(weights), std::move(points));
  if (!s->IsValid()) {
    delete s;
    return nullptr;
  }
  return s;
}

}  // namespace

CCurve2d* Curve2dOffsetWithoutSelfIntersect(const CCurve2d* curve, double distance) {
  if (!curve || !curve->IsValid() || !std::isfinite(distance))
    return Failed("Curve2dOffsetWithoutSelfIntersect", "curve missing or invalid, or distance not finite", nullptr);
  if (curve->Type() == CCurve2d::kLine || curve->Type() == CCurve2d::kArc) {
    CCurve2d* c = curve->Clone();
    if (distance == 0 || c->Offset(distance)) return c;
    delete c;
    return nullptr;
  }
  if (distance == 0) return curve->Clone();
  return SplineOffset(*curve, distance);
}

}  // namespace kora
