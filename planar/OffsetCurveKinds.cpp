#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/offset/Offset.h"
#include "tova/Offset2d.h"

using kora::CCurve2d;

bool isNurbsEllipsLine(const CCurve2d* curve) {
  return curve && (curve->Type() == CCurve2d::kNurbs || curve->Type() == CCurve2d::kEllipse);
}

CCurve2d* offsetNurbsEllipsLine(const CCurve2d* curve, double distance) {
  return curve ? kora::Curve2dOffsetWithoutSelfIntersect(curve, distance) : nullptr;
}

double GetOffsetMaxRadius(const CCurve2d* curve) {
  constexpr double kCap = 2147483647.0;
  if (!curve) return 0;
  if (curve->Type() == CCurve2d::kArc) return static_cast<const kora::CArc2d*>(curve)->Radius();
  if (curve->Type() == CCurve2d::kLine) return 1e10;
  if (!isNurbsEllipsLine(curve)) return 0;
  // The tightest bend sampled bounds the offset: beyond it the offset cusps.
  // A straight sample (no curvature) bounds nothing; a sample that is not a
  // number is skipped.
  const double t0 = curve->StartT(), t1 = curve->EndT();
  double bound = kCap;
  bool sampled = false;
  for (int k = 0; k <= 4; ++k) {
    const double radius = std::fabs(1 / curve->GetCurvature(t0 + k * (t1 - t0) / 4));
    if (std::isnan(radius)) continue;
    sampled = true;
    bound = std::fmin(bound, radius);
  }
  return sampled ? bound : 0;
}
