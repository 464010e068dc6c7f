/*
 * Supplies the building blocks of slope bodies: clean profile polygons, sweep paths for a whole
 * coedge or half of it, and the choice of side when a plane splits a body. Halves are cut at the
 * middle parameter and prolonged only at their outer end, so two different slopes can meet in the
 * middle of one coedge.
 */
#include "earthwork/detail/SlopeProfiles.h"

#include <cmath>
#include <vector>

#include "earthwork/detail/SlopeCurves.h"
#include "kora/curves/Arc2d.h"
#include "kora/topology/Loop.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"

namespace tova::detail {

using kora::CCurve2d;
using kora::CVec2d;
using kora::g_DistEpsilon;

kora::CPolygon* newPointPolygon(std::initializer_list<CVec2d> points) {
  std::vector<CVec2d> kept;
  for (const CVec2d& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
    if (kept.empty() || kept.back().SqDistance(p) > g_DistEpsilon * g_DistEpsilon) kept.push_back(p);
  }
  while (kept.size() > 1 && kept.front().SqDistance(kept.back()) <= g_DistEpsilon * g_DistEpsilon) kept.pop_back();
  // (0,0), (10,0), (10,0), (10,5), (0,0) leaves three points: the repeat is dropped against its
  // predecessor, the last against the first.
  if (kept.size() < 3) return nullptr;
  kora::CRefPtr<kora::CLoop> loop = new kora::CLoop(kept, true);
  if (std::fabs(loop->Area()) < g_DistEpsilon) return nullptr;
  if (loop->ClockSign() == -1) loop->Reverse();
  auto* polygon = new kora::CPolygon;
  polygon->AddLoop(loop);
  return polygon;
}

CCurve2d* newCurveHalf(const CCurve2d& curve, bool atStart, bool whole) {
  kora::CRefPtr<CCurve2d> copy = curve.Clone();
  if (whole) return copy.release();
  // Subdivide leaves the first part in copy and returns the second: a range of 0 to 10 gives 0 to
  // 5 in copy and 5 to 10 in after.
  kora::CRefPtr<CCurve2d> after = copy->Subdivide(copy->GetRange().Middle());
  if (!after) return nullptr;
  return atStart ? copy.release() : after.release();
}

CCurve2d* newSweepCurve(const CCurve2d& curve, PathPart part) {
  if (part == PathPart::kWhole) return newProlongedCurve(curve);
  const bool first = part == PathPart::kFirstHalf;
  kora::CRefPtr<CCurve2d> half = newCurveHalf(curve, first, false);
  if (!half) return nullptr;
  double reach = kSlopeReach;
  // An arc may grow only by half of what its circle lacks, or the two halves would overlap. For
  // radius 100 and a quarter arc that is (628.3 - 157.1) / 2 = 235.6, which makes each half a half
  // circle. A full circle gives 0 and is not extended.
  if (const auto* arc = dynamic_cast<const kora::CArc2d*>(&curve))
    reach = std::max(0.0, (kora::kTwoPi * arc->Radius() - curve.Length()) / 2 - g_DistEpsilon);
  // The far end is the one the half kept of the curve's own ends.
  if (reach > g_DistEpsilon) half->Extend(reach, first);
  return half.release();
}

kora::CBody* newBodyBeside(const kora::GBodyBuilder& builder, const kora::CBody* body, const kora::CPlane& plane,
                           const kora::CVec3d& up, bool above) {
  // When the normal points down, the two sides swap: above then asks for the negative part. A
  // normal square to up counts as pointing down.
  const bool positive = above == (plane.GetNormal().Dot(up) > 0);
  return positive ? builder.SplitPositiveBody(body, plane) : builder.SplitNegativeBody(body, plane);
}

bool isVertical(double angle) { return std::fabs(angle - kora::kHalfPi) < kora::g_AngleEpsilon; }

}  // namespace tova::detail
