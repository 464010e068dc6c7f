// The outer slope along one coedge and the corner body between two outer slopes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "earthwork/detail/SlopeCurves.h"
#include "earthwork/detail/SlopeProfiles.h"
#include "kora/curves/Curve3d.h"
#include "kora/curves/Plane.h"
#include "kora/offset/Offset.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeBuilder.h"

using kora::CBody;
using kora::CCoedge;
using kora::CCurve2d;
using kora::CCurve3d;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::CVec3d;
using kora::g_AngleEpsilon;
using kora::g_DistEpsilon;
using tova::detail::PathPart;

namespace {

bool isZero(double v) { return std::fabs(v) < g_DistEpsilon; }

bool isSlopeFigure(double width, double angle) {
  // NaN fails here as well: isfinite catches it in the width, the comparisons in the angle. A
  // right angle passes within the tolerance.
  return std::isfinite(width) && width >= 0 && angle > g_AngleEpsilon && angle < kora::kHalfPi + g_AngleEpsilon;
}

bool isSteep(double angle) { return angle >= kora::kHalfPi - g_AngleEpsilon; }

// Height 1000 at 45 degrees runs out by 1000. Near the vertical the tangent is huge, and just past
// it negative, so the run is set to 0 there.
double runOf(double height, double angle) { return isSteep(angle) ? 0.0 : height / std::tan(angle); }

// Reads the curve without a null test, so a caller must have checked the coedge and its curve
// before.
bool isLine(const CCoedge* coedge) { return coedge->GetCurve()->Type() == CCurve2d::kLine; }

bool hasArea(const CPolygon* polygon) { return polygon && !polygon->IsEmpty() && polygon->Area() > g_DistEpsilon; }

// The curve's sweep path (or half of it), reversed so that section x points
// out of the polygon that owns the curve.
CCurve2d* newReversedPath(const CCurve2d& curve, PathPart part) {
  // The half is picked before the reversal, so first and second refer to the curve's own
  // direction. Callers hold the new curve in a CRefPtr.
  CCurve2d* path = tova::detail::newSweepCurve(curve, part);
  if (path) path->Reverse();
  return path;
}

}  // namespace

// Builds the solid along the twin coedge, which runs against the outline's coedge, so start and
// end swap between the two. Corner bodies come first, then the slope's own sweep cut to its range.
// Last, for an outer neighbour, the part of its slope that runs into this slope polygon is added
// and, at a convex corner, its wedge is taken off. Missing owners or curves and unusable figures
// give null.
CRefPtr<CBody> TovaEdgeSlopeBuilder::createOuterSlopeBody(const CCoord3d& frame, bool useWorldUp,
                                                          CCoedge* outlineCoedge, CCoedge* twinCoedge, bool isTop,
                                                          double w, double h, double a, double extraHeight,
                                                          bool prevIsOuter, double prevWidth, double prevAngle,
                                                          bool nextIsOuter, double nextWidth, double nextAngle) {
  CPolygon* slopePoly = ownerOf(twinCoedge);
  if (!slopePoly || !ownerOf(outlineCoedge) || !twinCoedge->GetCurve() || !outlineCoedge->GetCurve()) return nullptr;
  if (!isSlopeFigure(w, a) || !std::isfinite(h) || !(h >= 0) || !std::isfinite(extraHeight) || !(extraHeight >= 0))
    return nullptr;
  // Without height, or as a vertical face without width, the slope would enclose no volume.
  if (isZero(h) || (isZero(w) && tova::detail::isVertical(a))) return nullptr;
  // A partner of unusable figures counts as none.
  prevIsOuter = prevIsOuter && isSlopeFigure(prevWidth, prevAngle);
  nextIsOuter = nextIsOuter && isSlopeFigure(nextWidth, nextAngle);
  CCoedge* prev = outlineCoedge->GetPrevCoedge();
  CCoedge* next = outlineCoedge->GetNextCoedge();
  // The tilts and the partner step read the neighbours' curves without a test, so a neighbour
  // lacking one is dropped here.
  prevIsOuter = prevIsOuter && prev && prev->GetCurve();
  nextIsOuter = nextIsOuter && next && next->GetCurve();

  CCurve2d* twin = twinCoedge->GetCurve();
  const double H = h + extraHeight;
  const double run0 = runOf(h, a);
  // Plan cuts run along up, which may be the world vertical, while sweeps keep to the frame's
  // normal; on a tilted frame the two differ.
  const CVec3d up = useWorldUp ? CVec3d(0, 0, 1) : frame.Z;
  const CVec3d& sweepUp = frame.Z;
  const double s = isTop ? -1 : 1;
  const double tilt = getObliqueAngle(frame, outlineCoedge->GetCurve()->StartVt());
  // Width 500 and H = 1000 at 45 degrees with tan(t) = 0.1 reach 500 + 100 + 1000 = 1600, or 500 -
  // 100 + 1000 = 1400 for a top slope. The max keeps the reach from dropping below the width.
  auto reach = [&](double width, double angle, double t) {
    return width + std::max(0.0, std::tan(t) * H * s + runOf(H, angle));
  };
  const double ext = reach(w, a, tilt);
  // Tangents are taken at the shared corners, so a curved neighbour counts with its direction
  // there: the end of the previous curve, the start of the next.
  const double prevTilt = prevIsOuter ? getObliqueAngle(frame, prev->GetCurve()->EndVt()) : 0.0;
  const double nextTilt = nextIsOuter ? getObliqueAngle(frame, next->GetCurve()->StartVt()) : 0.0;
  const double prevExt = prevIsOuter ? reach(prevWidth, prevAngle, prevTilt) : 0.0;
  const double nextExt = nextIsOuter ? reach(nextWidth, nextAngle, nextTilt) : 0.0;
  // One sum tests all three, since an infinite or NaN term cannot leave it finite.
  if (!std::isfinite(ext + prevExt + nextExt)) return nullptr;

  // The outline's start corner is the twin's end, and the other way round.
  bool startFlag = false, endFlag = false;
  if (!twin->IsClosed()) {
    // A closed twin has no ends, and without an offset curve there is nothing to test; in both
    // cases the flags stay false and the whole path is swept.
    CRefPtr<CCurve2d> f = kora::Curve2dOffsetWithoutSelfIntersect(twin, w - std::tan(tilt) * H);
    if (f) {
      // An outer neighbour rules out a corner body at its end, because the partner step below
      // deals with that corner.
      startFlag = !prevIsOuter && isCornerSlope(frame, f, slopePoly, false, run0);
      endFlag = !nextIsOuter && isCornerSlope(frame, f, slopePoly, true, run0);
    }
  }

  CRefPtr<CBody> result;
  if (startFlag || endFlag) {
    CRefPtr<CBody> corner;
    if (!isZero(w)) {
      CCoord3d raised = frame;
      // The box is built in a frame shifted by H along the normal, backwards for a top slope: H =
      // 1200 moves the origin by -1200.
      raised.O = frame.O + frame.Z * (s * H);
      corner = createRectBody(raised, up, isTop, twin, w, H, endFlag, startFlag);
    }
    if (!isSteep(a)) {
      // The profile is made with width 0, as w goes to createTriBody separately.
      CRefPtr<CPolygon> profile = createOuterSlopeSection(0, isTop, 0, H, a, 0, true);
      CRefPtr<CBody> tri = createTriBody(frame, sweepUp, twin, profile, w, endFlag, startFlag);
      // If this piece fails, both flags are cleared so that the sweep below takes the whole path
      // and no end is left out.
      if (!tri) startFlag = endFlag = false;
      corner = uniteBody(corner, tri);
    }
    if (corner && isTop && !isZero(frame.Z.z - 1)) {
      // On tilted ground a hanging corner ends square at the coedge's ends.
      auto worldPoint = [&](const CVec2d& p) { return frame.PointToWorld(CVec3d(p.x, p.y, 0)); };
      auto worldVector = [&](const CVec2d& v) { return frame.VectorToWorld(CVec3d(v.x, v.y, 0)); };
      // The start flag belongs to the twin's end, so the cut is made there; the end flag cuts at
      // the twin's start and drops the opposite side.
      if (startFlag)
        corner = m_bodyBuilder.SplitNegativeBody(corner, worldPoint(twin->EndPoint()), worldVector(twin->EndVt()));
      if (corner && endFlag)
        corner = m_bodyBuilder.SplitPositiveBody(corner, worldPoint(twin->StartPoint()), worldVector(twin->StartVt()));
    }
    result = cutBodyByPoly(corner, frame, slopePoly, up);
  }
  // Both halves now belong to corner bodies. Neither neighbour can be an outer one here, since
  // that would have kept its flag false, so the partner step has nothing to add.
  if (startFlag && endFlag) return result;

  // The slope polygon bounds every piece, so each is cut once by its
  // range within it.
  auto cutWithin = [&](CBody* body, CPolygon* range) -> CBody* {
    if (!body || !range) return nullptr;
    CRefPtr<CPolygon> plan = intersectPoly(range, slopePoly);
    return hasArea(plan) ? cutBodyByPoly(body, frame, plan, up) : nullptr;
  };
  auto sweepAlong = [&](CPolygon* profile, CCurve2d* along) -> CBody* {
    if (!profile || !along) return nullptr;
    CRefPtr<CCurve3d> path = createPlaneCurve3d(frame, along, false);
    return sweepBody(profile, {path.get()}, sweepUp);
  };

  // The start corner lies at the twin's end, so a start flag leaves the first half to sweep, and
  // an end flag the second.
  const PathPart part = startFlag ? PathPart::kFirstHalf : endFlag ? PathPart::kSecondHalf : PathPart::kWhole;
  CRefPtr<CCurve2d> along = tova::detail::newSweepCurve(*twin, part);
  // Negative distances lay the range on the outer side of the outline's coedge, as deep as the
  // computed reach.
  CRefPtr<CPolygon> range =
      createRangePoly(outlineCoedge, twinCoedge, -ext, -prevExt, -nextExt, prevIsOuter, nextIsOuter);
  CRefPtr<CPolygon> profile = createOuterSlopeSection(0, isTop, w, H, a, tilt, true);
  CRefPtr<CBody> swept = sweepAlong(profile, along);
  result = uniteBody(result, CRefPtr<CBody>(cutWithin(swept, range)));

  // The own wedge beyond the face, built once for both partners' pieces.
  CRefPtr<CBody> wedge;
  // A flag of its own, not a null test on wedge, keeps a steep slope or a failed sweep from being
  // tried again for the second partner.
  bool wedgeBuilt = false;
  auto ownWedge = [&]() -> CBody* {
    if (!wedgeBuilt && !isSteep(a)) {
      CRefPtr<CPolygon> beyond = createOuterSlopeSection(2, isTop, w, H, a, tilt, true);
      CRefPtr<CBody> sweptWedge = sweepAlong(beyond, along);
      wedge = sweptWedge && range ? cutBodyByPoly(sweptWedge, frame, range, up) : nullptr;
    }
    wedgeBuilt = true;
    return wedge;
  };

  // A partner's slope where it runs on into this slope polygon, and the
  // partner's wedge taken off this slope at a convex corner.
  auto partner = [&](CCoedge* other, bool atStart, double width, double angle, double t, double otherExt) {
    // This is the half that touches the shared corner: the second half of the previous curve or
    // the first half of the next.
    const PathPart half = atStart ? PathPart::kSecondHalf : PathPart::kFirstHalf;
    CRefPtr<CCurve2d> otherPath = newReversedPath(*other->GetCurve(), half);
    CRefPtr<CPolygon> otherRange = atStart ? createRangePoly(other, nullptr, -otherExt, 0, -ext, false, true)
                                           : createRangePoly(other, nullptr, -otherExt, -ext, 0, true, false);
    CRefPtr<CPolygon> plan = otherRange ? intersectPoly(otherRange, slopePoly) : nullptr;
    if (hasArea(plan)) {
      CRefPtr<CPolygon> otherProfile = createOuterSlopeSection(0, isTop, width, H, angle, t, true);
      CRefPtr<CBody> piece = sweepAlong(otherProfile, otherPath);
      piece = piece ? cutBodyByPoly(piece, frame, plan, up) : nullptr;
      // Taking off this slope's own wedge ends the partner's piece at this slope's face, so it
      // cannot stick out past it.
      piece = piece ? subtractBody(piece, ownWedge()) : nullptr;
      result = uniteBody(result, piece);
    }
    // The corner type is kept with the coedge that ends at the corner, which is the partner at the
    // start and the outline's coedge at the end.
    const int cornerType = getAngleType(atStart ? other : outlineCoedge);
    if (!result || cornerType != TurnLeft || isSteep(angle)) return;
    CRefPtr<CPolygon> beyond = createOuterSlopeSection(2, isTop, width, H, angle, t, true);
    // The wedge runs along the partner's whole curve, unlike the half path used for the piece
    // above.
    CRefPtr<CCurve2d> fullPath = newReversedPath(*other->GetCurve(), PathPart::kWhole);
    CRefPtr<CBody> otherWedge = sweepAlong(beyond, fullPath);
    // Between two straight coedges the wedge is used as swept. If either is curved it is first cut
    // to the partner's strip, and without a strip nothing is subtracted.
    if (otherWedge && !(isLine(other) && isLine(outlineCoedge))) {
      CRefPtr<CPolygon> strip = atStart ? createOffsetPoly(other, -otherExt, 0, -ext, false, true)
                                        : createOffsetPoly(other, -otherExt, -ext, 0, true, false);
      otherWedge = strip ? cutBodyByPoly(otherWedge, frame, strip, up) : nullptr;
    }
    if (otherWedge) result = subtractBody(result, otherWedge);
  };
  // Both calls work on result in turn, so the wedge of the next partner also comes off the piece
  // added for the previous one.
  if (prevIsOuter) partner(prev, true, prevWidth, prevAngle, prevTilt, prevExt);
  if (nextIsOuter) partner(next, false, nextWidth, nextAngle, nextTilt, nextExt);
  return result;
}

// Fills the corner at the end of coedge between its slope and that of the next coedge. The plan
// region of the gap is found first; then both slopes are swept, trimmed against each other at a
// convex corner, united and cut to that region. The ground plane limits the height last, and only
// what adjoins the corner point is kept.
CRefPtr<CBody> TovaEdgeSlopeBuilder::createCornerBody(const CCoord3d& frame, bool useWorldUp, CCoedge* coedge,
                                                      bool isTop, CPolygon* plan, double height,
                                                      double startAngleOfNext, double endAngle, double w, double a,
                                                      double nextW, double nextA) {
  CCoedge* next = coedge ? coedge->GetNextCoedge() : nullptr;
  if (!ownerOf(coedge) || !next || !coedge->GetCurve() || !next->GetCurve()) return nullptr;
  if (!isSlopeFigure(w, a) || !isSlopeFigure(nextW, nextA) || !std::isfinite(height) || !(height >= 0) ||
      !std::isfinite(startAngleOfNext) || !std::isfinite(endAngle))
    return nullptr;
  const CVec3d up = useWorldUp ? CVec3d(0, 0, 1) : frame.Z;
  const double s = isTop ? -1 : 1;
  // The slopes are built at least this high and cut down by the ground plane.
  const double E = std::max(height, 5000.0);
  // A height of 1200 still gives E = 5000, so w = 500 at 45 degrees makes ext 5500; the ground
  // plane later takes the surplus off.
  const double ext = runOf(E, a) + w, nextExt = runOf(E, nextA) + nextW;
  if (isZero(ext) || isZero(nextExt)) return nullptr;

  // The slopes' own strips end square at the corner; the strips mitred
  // into the corner hold what is left between those ends.
  CRefPtr<CPolygon> ownEnd = createRangePoly(coedge, nullptr, -ext, 0, -nextExt, false, true);
  CRefPtr<CPolygon> otherEnd = createRangePoly(next, nullptr, -nextExt, -ext, 0, true, false);
  CRefPtr<CPolygon> ownOpen = createRangePoly(coedge, nullptr, -ext, 0, -nextExt, false, false);
  CRefPtr<CPolygon> otherOpen = createRangePoly(next, nullptr, -nextExt, -ext, 0, false, false);
  CRefPtr<CPolygon> region = unitePoly(ownOpen, otherOpen);
  region = region ? subtractPoly(region, CRefPtr<CPolygon>(unitePoly(ownEnd, otherEnd))) : nullptr;
  region = region ? subtractPoly(region, plan) : nullptr;
  if (!hasArea(region)) return nullptr;
  const CVec2d cornerPoint = coedge->GetCurve()->EndPoint();
  if (region->LoopCount() > 1) {
    // Counting down keeps the remaining indices valid when a loop is deleted. A loop whose
    // ClockSign is 1 stays if one of its vertices lies at the corner point; start points suffice,
    // as in a closed loop each vertex starts a curve. Other loops are left alone.
    for (int i = region->LoopCount() - 1; i >= 0; --i) {
      const kora::CLoop* loop = region->GetLoop(i);
      if (loop->ClockSign() != 1) continue;
      bool atCorner = false;
      for (int j = 0; j < loop->CoedgeCount() && !atCorner; ++j)
        atCorner = loop->GetCurve(j)->StartPoint().SqDistance(cornerPoint) <= g_DistEpsilon * g_DistEpsilon;
      if (!atCorner) region->DeleteLoop(i);
    }
    if (!hasArea(region)) return nullptr;
  }

  struct Slope {
    CRefPtr<CCurve3d> path;
    double tilt;
  };
  auto slopeOf = [&](CCoedge* c) {
    CRefPtr<CCurve2d> reversed = newReversedPath(*c->GetCurve(), PathPart::kWhole);
    return Slope{reversed ? createPlaneCurve3d(frame, reversed, false) : nullptr,
                 getObliqueAngle(frame, c->GetCurve()->StartVt())};
  };
  const Slope first = slopeOf(coedge), second = slopeOf(next);
  if (!first.path || !second.path) return nullptr;
  auto sweep = [&](int type, double width, double angle, const Slope& slope) -> CBody* {
    CRefPtr<CPolygon> profile = createOuterSlopeSection(type, isTop, width, E, angle, slope.tilt, true);
    return profile ? sweepBody(profile, {slope.path.get()}, frame.Z) : nullptr;
  };
  CRefPtr<CBody> body1 = sweep(0, w, a, first);
  CRefPtr<CBody> body2 = sweep(0, nextW, nextA, second);
  // Round a convex corner each slope ends at the other's face.
  if (getAngleType(coedge) == TurnLeft) {
    // The wedges are swept afresh from the figures, not derived from the bodies, so trimming body2
    // first does not change what comes off body1.
    if (body2 && !isSteep(a)) body2 = subtractBody(body2, CRefPtr<CBody>(sweep(2, w, a, first)));
    if (body1 && !isSteep(nextA)) body1 = subtractBody(body1, CRefPtr<CBody>(sweep(2, nextW, nextA, second)));
  }
  CRefPtr<CBody> corner = uniteBody(body1, body2);
  corner = corner ? cutBodyByPoly(corner, frame, region, up) : nullptr;
  if (!corner || corner->IsEmpty()) return nullptr;

  const CVec3d cornerWorld = frame.PointToWorld(CVec3d(cornerPoint.x, cornerPoint.y, 0));
  const kora::CInterval<double> span(-tova::detail::kSlopeReach, tova::detail::kSlopeReach);
  // With both angles 0 the plane is spanned by frame.X and frame.Y and lies height away from the
  // corner along up. The first angle tilts its X direction towards the frame's normal, the second
  // its Y direction.
  const kora::CPlane ground(cornerWorld + up * (s * height),
                            frame.Z * std::sin(startAngleOfNext) + frame.X * std::cos(startAngleOfNext),
                            frame.Z * std::sin(endAngle) + frame.Y * std::cos(endAngle), span, span);
  CRefPtr<CBody> kept = tova::detail::newBodyBeside(m_bodyBuilder, corner, ground, frame.Z, isTop);
  if (!kept || kept->IsEmpty()) return nullptr;
  std::vector<CRefPtr<CBody>> pieces;
  m_bodyBuilder.DecomposedIntoConnectedBodys(kept, pieces);
  CRefPtr<CBody> result;
  // Pieces for which the position test of the corner point does not give 2 are dropped; if none
  // passes, the result is null.
  for (const auto& piece : pieces)
    if (m_bodyBuilder.GetPointBodyPosition(cornerWorld, piece) == 2) result = uniteBody(result, piece);
  return result;
}
