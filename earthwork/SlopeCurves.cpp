/*
 * Lengthens a clone of a curve, leaving the input as it is, so that what is swept along it
 * overruns both ends.
 */
#include "earthwork/detail/SlopeCurves.h"

namespace tova::detail {

kora::CCurve2d* newProlongedCurve(const kora::CCurve2d& curve) {
  kora::CCurve2d* copy = curve.Clone();
  if (copy->Type() == kora::CCurve2d::kLine) {
    copy->Extend(kSlopeReach, true);
    copy->Extend(kSlopeReach, false);
  } else {
    copy->DoubleExtend();
  }
  return copy;
}

}  // namespace tova::detail
