#include "kora/predicates/CurveMerger.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/detail/CurveScan.h"

namespace kora {

namespace {

// The option's distance tolerance, raised to the rounding of coordinates of
// the size of both curves' boxes.
double DistanceTolerance(const CurveMergeOption& option, const CCurve2d& a, const CCurve2d& b) {
  double size = 0;
  for (const CBox2d& box : {a.Box(), b.Box()})
    size = std::max({size, std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x), std::fabs(box.max.y)});
  return std::max(option.distEpsilon, 64 * DBL_EPSILON * (1 + size));
}

bool OnCarrier(const CCurve2d& a, const CVec2d& p, double tolerance) {
  return a.GetPoint(a.GetNearestT(p)).Distance(p) <= tolerance;
}

// Whether b lies on a's carrier.
bool SameCarrier(const CCurve2d& a, const CCurve2d& b, double tolerance, double angleTolerance) {
  if (const auto* la = dynamic_cast<const CLine2d*>(&a)) {
    const auto* lb = dynamic_cast<const CLine2d*>(&b);
    return lb && std::fabs(la->Dir().Cross(lb->Dir())) <= std::sin(angleTolerance) &&
           OnCarrier(a, b.StartPoint(), tolerance) && OnCarrier(a, b.EndPoint(), tolerance);
  }
  if (const auto* ca = dynamic_cast<const CArc2d*>(&a)) {
    const auto* cb = dynamic_cast<const CArc2d*>(&b);
    return cb && ca->Center().Distance(cb->Center()) <= tolerance && std::fabs(ca->Radius() - cb->Radius()) <= tolerance;
  }
  if (const auto* ea = dynamic_cast<const CEllipse2d*>(&a)) {
    const auto* eb = dynamic_cast<const CEllipse2d*>(&b);
    if (!eb || ea->Center().Distance(eb->Center()) > tolerance) return false;
    const double a1 = std::min(ea->Radius1(), ea->Radius2()), a2 = ea->MajorRadius();
    const double b1 = std::min(eb->Radius1(), eb->Radius2()), b2 = eb->MajorRadius();
    if (std::fabs(a1 - b1) > tolerance || std::fabs(a2 - b2) > tolerance) return false;
    // Radii alone allow a turned ellipse; points of b must lie on a.
    return OnCarrier(a, b.StartPoint(), tolerance) && OnCarrier(a, b.GetPoint(b.Range().Middle()), tolerance) &&
           OnCarrier(a, b.EndPoint(), tolerance);
  }
  return false;
}

// The parameter of a that corresponds to a length of tolerance, at most.
double ParamTolerance(const CCurve2d& a, double tolerance) {
  if (const auto* e = dynamic_cast<const CEllipse2d*>(&a))
    return tolerance * e->MajorRadius() / std::min(e->Radius1(), e->Radius2());
  return tolerance;
}

// b's length measured in a's parameter (equal for lines and arcs).
double LengthInParam(const CCurve2d& a, const CCurve2d& b) {
  const auto* ea = dynamic_cast<const CEllipse2d*>(&a);
  const auto* eb = dynamic_cast<const CEllipse2d*>(&b);
  if (ea && eb) return b.Range().Length() * ea->MajorRadius() / eb->MajorRadius();
  const auto* ca = dynamic_cast<const CArc2d*>(&a);
  const auto* cb = dynamic_cast<const CArc2d*>(&b);
  if (ca && cb) return cb->SweepAngle() * ca->Radius();
  return b.Length();
}

}  // namespace

bool CurveMerger::MergeCurves(const CCurve2d* a, const CCurve2d* b, CCurve2d** merged) const {
  if (!merged) return false;
  *merged = nullptr;
  const CurveMergeOption& o = m_option;
  if (!a || !b || !a->IsValid() || !b->IsValid() || (o.mode != 1 && o.mode != 2)) return false;
  if (!std::isfinite(o.distEpsilon) || !(o.distEpsilon >= 0) || !std::isfinite(o.angleEpsilon) ||
      !(o.angleEpsilon >= 0))
    return false;
  const double tol = DistanceTolerance(o, *a, *b);
  if (!(a->Length() > tol) || !(b->Length() > tol) || !SameCarrier(*a, *b, tol, o.angleEpsilon)) return false;

  std::unique_ptr<CCurve2d> reversed;
  if (a->GetFirstDer(a->GetNearestT(b->StartPoint())).Dot(b->StartVt()) < 0) {
    if (!o.allowReverse) return false;
    reversed.reset(b->Clone());
    reversed->Reverse();
    b = reversed.get();
  }

  const double ptol = ParamTolerance(*a, tol);
  const double a0 = a->StartT(), a1 = a->EndT();
  const double lb = LengthInParam(*a, *b);
  const bool touchAfter = a->EndPoint().Distance(b->StartPoint()) <= tol;
  const bool touchBefore = o.mode == 2 && b->EndPoint().Distance(a->StartPoint()) <= tol;
  const double period = CarrierPeriod(*a);
  // The parameter on a of a point of b, on a closed carrier the
  // representative nearest to near.
  const auto paramOnA = [&](const CVec2d& p, double near) {
    const double t = a->GetNearestT(p);
    return period > 0 ? t + period * std::round((near - t) / period) : t;
  };
  // b's start; on a closed carrier the representative in [a0 − ptol, a0 + period − ptol).
  double s = a->GetNearestT(b->StartPoint());
  if (period > 0) s = a0 - ptol + std::fmod(std::fmod(s - a0 + ptol, period) + period, period);

  double lo = a0, hi = a1;
  // A gap within the tolerance is bridged: the merged curve reaches b's far end.
  if (touchAfter) {
    hi = paramOnA(b->StartPoint(), a1) + lb;
  } else if (touchBefore) {
    lo = paramOnA(b->EndPoint(), a0) - lb;
  } else if (!o.allowOverlap) {
    return false;
  } else if (s <= a1 + ptol && s >= a0 - ptol) {
    hi = std::max(a1, s + lb);
  } else if (o.mode == 2 && period > 0 && s + lb - period >= a0 - ptol) {
    lo = s - period;
    hi = std::max(a1, s + lb - period);
  } else if (o.mode == 2 && period == 0 && s < a0 && s + lb >= a0 - ptol) {
    lo = s;
    hi = std::max(a1, s + lb);
  } else {
    return false;
  }

  if (period > 0) {
    // Touching pieces must not overlap round the far side.
    if (!o.allowOverlap && hi - lo > period + ptol) return false;
    if (hi - lo >= period - ptol) {
      if (!o.allowClosed) return false;
      hi = lo + period;
    }
  }
  if (const auto* line = dynamic_cast<const CLine2d*>(a)) {
    *merged = new CLine2d(line->Pos(), line->Dir(), {lo, hi});
    return true;
  }
  std::unique_ptr<CCurve2d> result(a->Clone());
  if (!result->SetRange({lo, hi})) return false;
  *merged = result.release();
  return true;
}

}  // namespace kora
