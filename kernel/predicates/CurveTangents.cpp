#include "kora/predicates/CurveTangents.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/detail/CurveScan.h"
#include "kora/predicates/NearestPoint.h"

namespace kora {

namespace {

// Tangent points on a circle or ellipse through its local frame: with p at
// (u, v) in units of the radii, the polar line a·cos θ + b·sin θ = 1 meets
// the unit circle at the eccentric angles of the tangent points.
template <class Curve>
void ConicTangentPoints(const Curve& c, const CVec2d& axis, double r1, double r2, const CVec2d& p,
                        double tolerance, std::vector<double>& params) {
  double t = 0;
  if (NearestPointInRange(c, p, t).Distance(p) <= tolerance) {
    params.push_back(t);
    return;
  }
  const CVec2d d = p - c.Center();
  const double a = d.Dot(axis) / r1, b = d.Dot(axis.Perp()) / r2;
  const double rho = std::hypot(a, b);
  if (!(rho > 1)) return;
  const double mid = std::atan2(b, a), half = std::acos(1 / rho);
  for (double angle : {mid - half, mid + half}) {
    const double u = c.ParamAtAngle(angle);
    if (c.Range().Contains(u, tolerance)) params.push_back(std::min(std::max(u, c.StartT()), c.EndT()));
  }
}

void NumericTangentPoints(const CCurve2d& c, const CVec2d& p, double tolerance, std::vector<double>& params) {
  double own = 0;
  const bool onCurve = NearestPointInRange(c, p, own).Distance(p) <= tolerance;
  const auto turn = [&](double t) { return (c.GetPoint(t) - p).Cross(c.GetFirstDer(t)); };
  std::vector<double> roots;
  FindCurveRoots(c, c.StartT(), c.EndT(), turn, roots);
  for (double t : roots) {
    const CVec2d q = c.GetPoint(t);
    // p's own point is a double root; it is taken once below.
    if (onCurve && q.Distance(p) <= tolerance) continue;
    // A kink of a degree-1 spline changes the sign without a tangency.
    if (!(std::fabs((q - p).Cross(c.GetFirstDer(t).Normalized())) <= tolerance)) continue;
    params.push_back(t);
  }
  if (onCurve) params.push_back(own);
}

}  // namespace

bool getCurve2dTanPtThruPt(const CCurve2d* c, const CVec2d& p, std::vector<CVec2d>& out, double tolerance) {
  if (!c || !c->IsValid() || !p.IsFinite() || !std::isfinite(tolerance) || tolerance < 0) return false;
  if (dynamic_cast<const CLine2d*>(c)) return false;
  std::vector<double> params;
  if (const auto* arc = dynamic_cast<const CArc2d*>(c)) {
    ConicTangentPoints(*arc, CVec2d(1, 0), arc->Radius(), arc->Radius(), p, tolerance, params);
  } else if (const auto* ellipse = dynamic_cast<const CEllipse2d*>(c)) {
    ConicTangentPoints(*ellipse, ellipse->Axis(), ellipse->Radius1(), ellipse->Radius2(), p, tolerance, params);
  } else {
    NumericTangentPoints(*c, p, tolerance, params);
  }
  std::sort(params.begin(), params.end());
  std::vector<CVec2d> found;
  for (double t : params) {
    const CVec2d q = c->GetPoint(t);
    if (std::none_of(found.begin(), found.end(), [&](const CVec2d& f) { return f.Distance(q) <= tolerance; }))
      found.push_back(q);
  }
  if (found.empty()) return false;
  out.insert(out.end(), found.begin(), found.end());
  return true;
}

bool getCurve2dParaByTangent(const CCurve2d* c, const CVec2d& direction, std::vector<double>& params) {
  if (!c || !c->IsValid() || !direction.IsFinite()) return false;
  const CVec2d d = direction.Normalized();
  if (d.SqLength() == 0) return false;
  if (dynamic_cast<const CLine2d*>(c)) return true;
  const auto offer = [&](double u) {
    if (c->Range().Contains(u, g_DistEpsilon)) params.push_back(std::min(std::max(u, c->StartT()), c->EndT()));
  };
  if (const auto* arc = dynamic_cast<const CArc2d*>(c)) {
    // The tangent at angle a is s·(−sin a, cos a).
    const double s = arc->ClockSign();
    offer(arc->ParamAtAngle(std::atan2(-s * d.x, s * d.y)));
  } else if (const auto* ellipse = dynamic_cast<const CEllipse2d*>(c)) {
    // The tangent at eccentric angle θ is s·(−r1 sin θ·A + r2 cos θ·A⊥).
    const double s = ellipse->ClockSign();
    const double dx = d.Dot(ellipse->Axis()), dy = d.Dot(ellipse->Axis().Perp());
    offer(ellipse->ParamAtAngle(std::atan2(-s * dx / ellipse->Radius1(), s * dy / ellipse->Radius2())));
  } else {
    const auto cross = [&](double t) { return c->GetFirstDer(t).Cross(d); };
    std::vector<double> roots;
    FindCurveRoots(*c, c->StartT(), c->EndT(), cross, roots);
    for (double t : roots) {
      const CVec2d tangent = c->GetFirstDer(t).Normalized();
      if (tangent.Dot(d) > 0 && std::fabs(tangent.Cross(d)) <= g_AngleEpsilon) params.push_back(t);
    }
  }
  return true;
}

}  // namespace kora
