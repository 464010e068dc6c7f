#include "kora/predicates/PointOnCurve.h"

#include <algorithm>
#include <cmath>

#include "kora/core/RefPtr.h"
#include "kora/curves/detail/NumericLength.h"

namespace kora {

int CPointOnCurve::PointAtLength(double startT, double length, double& t, double tolerance) const {
  if (!m_curve || !m_curve->IsValid()) return kNoCurve;
  if (!std::isfinite(startT) || !std::isfinite(length) || std::isnan(tolerance)) return kBadInput;
  const int type = m_curve->Type();
  if (type == CCurve2d::kLine || type == CCurve2d::kArc) {
    const double walked = startT + length;
    if (!std::isfinite(walked)) return kBadInput;
    t = walked;
    return kOk;
  }
  // A copy that starts at startT, so that the curve's own length solver
  // (which knows where its prolongation must stop) measures from there.
  CRefPtr<CCurve2d> from(m_curve->Clone());
  const double span = m_curve->GetRange().Length();
  if (!from->SetRange({startT, startT + span}) && !from->SetRange({startT, startT})) return kNotReached;
  const double found = from->ParamAtLength(length);
  if (!std::isfinite(found)) return kNotReached;
  const double walked = found >= startT ? m_curve->Length(startT, found) : -m_curve->Length(found, startT);
  const double accuracy = tolerance > 0 ? tolerance : 1e-9 * (1 + std::fabs(length));
  if (!(std::fabs(walked - length) <= accuracy)) return kNotReached;
  t = found;
  return kOk;
}

}  // namespace kora
