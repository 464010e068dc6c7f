/*
 * Builds the solid of an inner slope along one coedge of an outline: a strip of width w with a
 * face at angle a beyond it, over the height h plus d. Corner solids come first at the ends that
 * need one, then the rest of the curve is swept with a four-point profile and cut to its plan
 * range. Two end flags link the steps: the half of the curve at a flagged end is left out of the
 * sweep, and with both ends flagged the corner body is the whole result.
 */
#include <cmath>
#include <vector>

#include "earthwork/detail/SlopeProfiles.h"
#include "kora/curves/Curve3d.h"
#include "kora/offset/Offset.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeBuilder.h"

using kora::CBody;
using kora::CCoedge;
using kora::CCurve2d;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::CVec3d;
using kora::g_DistEpsilon;
using tova::detail::newPointPolygon;
using tova::detail::PathPart;

namespace {

bool isZero(double v) { return std::fabs(v) < g_DistEpsilon; }

}  // namespace

CRefPtr<CBody> TovaEdgeSlopeBuilder::createInnerSlopeBody(CCoedge* coedge, bool isTop, double w, double a, double h,
                                                          double d, bool prevIsExtend, bool nextIsExtend,
                                                          bool prevRelated, double prevHeight, double prevOffset,
                                                          double, bool nextRelated, double nextHeight,
                                                          double nextOffset, double) {
  CPolygon* outline = ownerOf(coedge);
  // The negated comparisons below also reject NaN, for which a plain w < 0 would be false.
  if (!outline || !m_param || !coedge->GetCurve()) return nullptr;
  // A negative or non-finite figure, or a slope past the vertical, builds nothing.
  if (!(w >= 0) || !(h >= 0) || !(d >= 0) || !std::isfinite(w + h + d) || !(a > kora::g_AngleEpsilon) ||
      a > kora::kHalfPi + kora::g_AngleEpsilon)
    return nullptr;
  if (isZero(h) || (isZero(w) && tova::detail::isVertical(a))) return nullptr;
  CCurve2d* curve = coedge->GetCurve();
  const CCoord3d& coord = m_param->coord;
  const CVec3d& up = m_refVec;
  const double H = h + d;
  const bool vertical = tova::detail::isVertical(a);
  // With h = 1000, d = 200 and a at 45 degrees, run is 1200 over the full height and run0 is 1000
  // over h alone.
  const double run = vertical ? 0 : H / std::tan(a);
  const double run0 = vertical ? 0 : h / std::tan(a);
  const CVec2d t = curve->StartVt();
  // Rounding can push the component slightly past 1, where asin returns NaN, hence the clamp.
  const double tilt = std::asin(std::max(-1.0, std::min(1.0, coord.VectorToWorld(CVec3d(-t.y, t.x, 0)).z)));

  bool startFlag = false, endFlag = false;
  if (!curve->IsClosed()) {
    CRefPtr<CCurve2d> f = kora::Curve2dOffsetWithoutSelfIntersect(curve, w);
    if (f) {
      auto flag = [&](bool related, bool isExtend, double otherHeight, int cornerType, bool atStart) {
        // A related slope calls for a corner body if its height differs and the corner is no right
        // turn; a related extension does not.
        if (related) return !isExtend && std::fabs(otherHeight - h) >= g_DistEpsilon && cornerType != TurnRight;
        return isCornerSlope(coord, f, outline, atStart, run0);
      };
      startFlag = flag(prevRelated, prevIsExtend, prevHeight, getAngleType(coedge->GetPrevCoedge()), true);
      endFlag = flag(nextRelated, nextIsExtend, nextHeight, getAngleType(coedge), false);
    }
  }

  CRefPtr<CBody> corner;
  if (startFlag || endFlag) {
    if (!isZero(w)) corner = createRectBody(coord, up, isTop, curve, w, H, startFlag, endFlag);
    if (a < kora::kHalfPi - kora::g_AngleEpsilon) {
      const double q = std::tan(tilt) * H * (isTop ? -1 : 1);
      CRefPtr<CPolygon> triangle = isTop ? newPointPolygon({{q, H}, {0, 0}, {q + run, 0}})
                                         : newPointPolygon({{0, 0}, {q, -H}, {q + run, 0}});
      CRefPtr<CBody> tri = createTriBody(coord, up, curve, triangle, w, startFlag, endFlag);
      // Without the triangle the flags are dropped, so the sweep below covers the whole curve
      // again.
      if (!tri) startFlag = endFlag = false;
      corner = uniteBody(corner, tri);
    }
    corner = cutBodyByPoly(corner, coord, outline, up);
    if (startFlag && endFlag) return corner;
  }

  // With w = 500 and H = run = 1200 the lower profile is 500 wide at -1200 and 1700 wide at 0.
  CRefPtr<CPolygon> profile = isTop ? newPointPolygon({{0, H}, {0, 0}, {w + run, 0}, {w, H}})
                                    : newPointPolygon({{0, 0}, {0, -H}, {w, -H}, {w + run, 0}});
  const PathPart part = startFlag ? PathPart::kSecondHalf : endFlag ? PathPart::kFirstHalf : PathPart::kWhole;
  CRefPtr<CCurve2d> along = tova::detail::newSweepCurve(*curve, part);
  CRefPtr<CBody> slope;
  if (profile && along) {
    CRefPtr<CCurve3d> path = createPlaneCurve3d(coord, along, false);
    slope = sweepBody(profile, {path.get()}, up);
    CRefPtr<CPolygon> range = createRangePoly(coedge, nullptr, w + run, prevRelated ? prevOffset : 0,
                                              nextRelated ? nextOffset : 0, prevRelated, nextRelated);
    // A missing range discards the sweep instead of leaving it uncut.
    slope = range ? cutBodyByPoly(slope, coord, range, up) : nullptr;
  }
  return uniteBody(corner, slope);
}
