/*
 * Supplies the coedge lookups and section geometry that the slope builder and its sections rely
 * on. Lookups by index work for polygons registered in the current run. In a section, x measures
 * the distance from the path, so a curved path limits how far the section may reach towards the
 * centre. sweepBody() gathers those limits from its path curves, clips the section to them and
 * then sweeps what is left.
 */
#include <algorithm>
#include <cmath>

#include "earthwork/detail/SlopeCurves.h"
#include "foundation/Compare.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/PlaneCurve3d.h"
#include "kora/region/PolygonOperations.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeBuilder.h"

using kora::CBody;
using kora::CCoedge;
using kora::CCurve2d;
using kora::CInterval;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::g_AngleEpsilon;
using kora::g_DistEpsilon;

namespace {

// Large but finite, so that scaling a range by a small factor in sweepBody() still gives ordinary
// numbers.
constexpr double kUnbounded = 1e100;
using tova::detail::kSlopeReach;

// The vertical line x = x0 of the section plane, running upward.
CRefPtr<kora::CCoedgeList> verticalCutter(double x0) {
  CRefPtr<kora::CCoedgeList> cutter = new kora::CCoedgeList;
  cutter->AddCurve(new kora::CLine2d(CVec2d(x0, 0), CVec2d(0, 1), CInterval<double>(-kSlopeReach, kSlopeReach)));
  return cutter;
}

}  // namespace

// Gives the flat index of the first coedge in the same loop, or -1 if the coedge is not
// registered. Coedge 1 of a hole that follows a four-edge loop has flat index 5, so the base is 4.
int TovaEdgeSlopeBuilder::getCoedgeIndexBase(CCoedge* coedge) {
  kora::CCoedgePlace place;
  if (!m_coedgeIndex.Find(coedge, place)) return -1;
  return place.flat - place.coedge;
}

CPolygon* TovaEdgeSlopeBuilder::ownerOf(CCoedge* coedge) {
  kora::CCoedgePlace place;
  if (!coedge || !m_coedgeIndex.Find(coedge, place)) return nullptr;
  // The index keeps const pointers; the caller gets no ownership with this one.
  return const_cast<CPolygon*>(place.polygon);
}

TovaEdgeSlopeBuilder::EnEdgeSlopeAngleType TovaEdgeSlopeBuilder::getAngleType(CCoedge* coedge) {
  CCoedge* next = coedge ? coedge->GetNextCoedge() : nullptr;
  if (!next || !coedge->GetCurve() || !next->GetCurve()) return Straight;
  const CCurve2d* first = coedge->GetCurve();
  const CCurve2d* second = next->GetCurve();
  const CVec2d t1 = first->EndVt();
  const CVec2d t2 = second->StartVt();
  const double d = t1.Dot(t2);
  if (std::fabs(d - 1) < g_DistEpsilon) return Straight;
  // When the path doubles back, the cross product is close to zero and its sign means nothing, so
  // the curvatures decide. The cast relies on the enumerators having the values that
  // compareWithTolerance() returns.
  if (std::fabs(d + 1) < g_DistEpsilon)
    return static_cast<EnEdgeSlopeAngleType>(
        tova::detail::compareWithTolerance(first->EndCurvature(), -second->StartCurvature(), 1e-12));
  // The signed angle from the first tangent to the second: (1,0) followed by (0,1) gives cross 1
  // and dot 0, so +90 degrees and TurnLeft.
  const double a = std::atan2(t1.Cross(t2), d);
  if (a < -g_AngleEpsilon) return TurnRight;
  if (a > g_AngleEpsilon) return TurnLeft;
  return Straight;
}

TovaEdgeSlopeSection* TovaEdgeSlopeBuilder::findRelateInfo(
    CCoedge* coedge, const std::function<bool(TovaEdgeSlopeSection*)>& predicate) {
  if (!coedge || !predicate || !m_sections || !m_param) return nullptr;
  const auto* loop = dynamic_cast<const kora::CLoop*>(coedge->GetCoedgeList());
  // A loop of one coedge, such as a full circle, has no neighbouring edge to relate to.
  if (!loop || loop->CoedgeCount() < 2) return nullptr;
  kora::CCoedgePlace place;
  // m_sections runs parallel to the outline's loops, so a place in another registered polygon
  // would pick unrelated sections.
  if (!m_coedgeIndex.Find(coedge, place) || place.polygon != m_param->outline) return nullptr;
  if (place.loop >= static_cast<int>(m_sections->size())) return nullptr;
  const auto& coedges = (*m_sections)[place.loop];
  if (place.coedge >= static_cast<int>(coedges.size())) return nullptr;
  for (TovaEdgeSlopeSection* section : coedges[place.coedge])
    if (section && predicate(section)) return section;
  return nullptr;
}

CCoedge* TovaEdgeSlopeBuilder::getTwinCoedge(CPolygon* polygon, CCoedge* coedge) {
  if (!polygon || !coedge || !coedge->GetCurve()) return nullptr;
  const CCurve2d* curve = coedge->GetCurve();
  const CVec2d s = curve->StartPoint(), e = curve->EndPoint();
  // The middle point tells apart edges that share both ends, such as an arc and its chord.
  const CVec2d m = curve->GetPoint(curve->GetRange().Middle());
  CCoedge* match = nullptr;
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    const kora::CLoop* loop = polygon->GetLoop(i);
    for (int j = 0; j < loop->CoedgeCount(); ++j) {
      const CCurve2d* other = loop->GetCurve(j);
      if (!other) continue;
      using tova::detail::isSamePoint;
      if (isSamePoint(other->EndPoint(), s, g_DistEpsilon) && isSamePoint(other->StartPoint(), e, g_DistEpsilon) &&
          isSamePoint(other->GetPoint(other->GetRange().Middle()), m, g_DistEpsilon)) {
        match = loop->GetCoedge(j);
        // Leaves just the current loop: the first match within a loop counts, but a match in a
        // later loop replaces it.
        break;
      }
    }
  }
  return match;
}

kora::CCurve3d* TovaEdgeSlopeBuilder::createPlaneCurve3d(const CCoord3d& frame, CCurve2d* curve, bool extend) {
  if (!curve) return nullptr;
  // The 3D curve gets its own copy, so the outline's curve is neither prolonged nor shared.
  CRefPtr<CCurve2d> copy = extend ? tova::detail::newProlongedCurve(*curve) : curve->Clone();
  return new kora::CPlaneCurve3d(frame.O, frame.X, frame.Y, copy);
}

// Tells how far a section may extend to each side of a curve before passing the centre. An arc of
// radius 5 with clock sign 1 gives -1e100 to 5, and the opposite sign gives -5 to 1e100. Curves
// other than arcs and ellipses set no limit.
CInterval<double> TovaEdgeSlopeBuilder::getOffsetRange(CCurve2d* curve) {
  CInterval<double> range(-kUnbounded, kUnbounded);
  double radius = 0;
  int sign = 0;
  if (const auto* arc = dynamic_cast<const kora::CArc2d*>(curve)) {
    radius = arc->Radius();
    sign = arc->ClockSign();
  } else if (const auto* ellipse = dynamic_cast<const kora::CEllipse2d*>(curve)) {
    radius = std::min(ellipse->Radius1(), ellipse->Radius2());
    sign = ellipse->ClockSign();
  } else {
    return range;
  }
  if (sign == 1)
    range.hi = radius;
  else
    range.lo = -radius;
  return range;
}

CRefPtr<CPolygon> TovaEdgeSlopeBuilder::clipSectionByRange(CPolygon* polygon, const CInterval<double>& range) {
  if (!polygon || polygon->IsEmpty()) return nullptr;
  const kora::CBox2d box = polygon->Box();
  // A section wholly outside the range has no part to keep (the cutters
  // would divide nothing and leave it whole).
  if (box.max.x <= range.lo + g_DistEpsilon || box.min.x >= range.hi - g_DistEpsilon) return nullptr;
  // Works on a clone, so the caller's section stays whole. If a split fails, the unsplit clone is
  // kept.
  CRefPtr<CPolygon> clip = polygon->Clone();
  if (range.lo - g_DistEpsilon > box.min.x) {
    CPolygon* right = nullptr;
    // The cutter runs upward, so its right side holds the larger x values; the upper limit below
    // keeps the left side instead.
    if (m_splitOpr.BinarySplit(clip, verticalCutter(range.lo), nullptr, &right, nullptr, kora::kExtendCurve))
      clip = right;
  }
  // A section from x = 0 to 8 with the range -1e100 to 5 skips the lower cut and keeps 0 to 5
  // here.
  if (range.hi + g_DistEpsilon < box.max.x) {
    CPolygon* left = nullptr;
    if (m_splitOpr.BinarySplit(clip, verticalCutter(range.hi), &left, nullptr, nullptr, kora::kExtendCurve))
      clip = left;
  }
  return clip;
}

CRefPtr<CPolygon> TovaEdgeSlopeBuilder::clipSectionByCoedge(CPolygon* polygon, CCoedge* coedge) {
  if (!polygon || !coedge || !coedge->GetCurve()) return nullptr;
  return clipSectionByRange(polygon, getOffsetRange(coedge->GetCurve()));
}

CBody* TovaEdgeSlopeBuilder::sweepBody(CPolygon* section, const std::vector<CCurve3d*>& path, const CVec3d& up) {
  if (!section || section->IsEmpty() || path.empty()) return nullptr;
  CInterval<double> range(-kUnbounded, kUnbounded);
  for (const CCurve3d* curve : path) {
    const auto* planar = dynamic_cast<const kora::CPlaneCurve3d*>(curve);
    if (!planar || !planar->Curve() || planar->Curve()->Type() == CCurve2d::kLine) continue;
    // For unit vectors this is the cosine between up and the normal of the path plane; it is
    // negative when the plane faces away from up.
    const double k = up.Dot(planar->XAxis().Cross(planar->YAxis()));
    // A path plane along the up vector puts no bound on section x.
    if (std::fabs(k) < g_DistEpsilon) continue;
    CInterval<double> own = getOffsetRange(const_cast<CCurve2d*>(planar->Curve()));
    // A plane facing the other way mirrors the limits, so they swap ends to keep lo below hi:
    // -1e100 to 5 with k = -1 becomes -5 to 1e100.
    own = k > 0 ? CInterval<double>(own.lo * k, own.hi * k) : CInterval<double>(own.hi * k, own.lo * k);
    // The section must suit the whole path, so the tightest limit on each side wins.
    range.lo = std::max(range.lo, own.lo);
    range.hi = std::min(range.hi, own.hi);
  }
  CRefPtr<CPolygon> clipped = clipSectionByRange(section, range);
  if (!clipped || clipped->IsEmpty()) return nullptr;
  return m_bodyBuilder.SweepBody(clipped, path, up, 0, nullptr);
}

// Keeps the part of the body inside the polygon. The prism starts kSlopeReach below the frame and
// is twice that high, so it reaches equally far to both sides of the frame plane.
CBody* TovaEdgeSlopeBuilder::cutBodyByPoly(CBody* body, const CCoord3d& frame, CPolygon* polygon, const CVec3d& up) {
  if (!body || !polygon) return nullptr;
  CCoord3d prismFrame = frame;
  prismFrame.Z = up;
  prismFrame.O = frame.O - up * kSlopeReach;
  CRefPtr<CBody> prism = new kora::CExtrudedBody(prismFrame, 2 * kSlopeReach, polygon, true);
  noteCut(body, polygon);
  return m_boolOpr.Intersect(body, prism, nullptr);
}

// Reduces a polygon of several separate parts to its largest. The polygon is changed in place, and
// one that forms a single connected part is left alone.
void TovaEdgeSlopeBuilder::deleteMiniOuterLoop(CPolygon* polygon) {
  if (!polygon || polygon->LoopCount() <= 1) return;
  std::vector<std::vector<int>> groups;
  kora::CreateConnectedPolygons(polygon, groups);
  if (groups.size() < 2) return;
  size_t best = 0;
  // Starting below zero lets a group without a positive loop still be chosen. On equal areas the
  // earlier group stays.
  double bestArea = -1;
  for (size_t g = 0; g < groups.size(); ++g) {
    double area = 0;
    for (int index : groups[g]) {
      const double a = polygon->GetLoop(index)->Area();
      // The first loop with positive area stands for its group; loops of negative area do not
      // reduce it.
      if (a > 0) {
        area = a;
        break;
      }
    }
    if (area > bestArea) {
      bestArea = area;
      best = g;
    }
  }
  std::vector<bool> keep(polygon->LoopCount(), false);
  for (int index : groups[best]) keep[index] = true;
  // Goes from the highest index down, because deleting a loop shifts the indices of those after
  // it.
  for (int i = polygon->LoopCount() - 1; i >= 0; --i)
    if (!keep[i]) polygon->DeleteLoop(i);
}
