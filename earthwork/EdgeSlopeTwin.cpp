/*
 * Finds the coedge of a polygon that overlaps a given one and splits it, so that the match covers
 * just the shared stretch. The work is done on a merged clone, which replaces the caller's polygon
 * pointer. The given coedge is taken to run against its match, so its end marks the start of the
 * overlap and its start marks the end. What lies before and after the overlap goes back into the
 * loop as curves of its own.
 */
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeBuilder.h"

using kora::CCoedge;
using kora::CCurve2d;
using kora::CInterval;
using kora::CPolygon;
using kora::CRefPtr;
using kora::g_DistEpsilon;

namespace {

// Relies on the numeric order of the enumerators: the kinds counted as overlap must stay
// contiguous.
bool overlaps(kora::EnCurveCurvePosition position) { return position >= 2 && position <= 5; }

// The coedge of the last loop whose first overlapping coedge overlaps curve.
CCoedge* findOverlapping(const CPolygon& polygon, const CCurve2d* curve, const kora::CPositionJudge& judge) {
  CCoedge* match = nullptr;
  for (int i = 0; i < polygon.LoopCount(); ++i) {
    const kora::CLoop* loop = polygon.GetLoop(i);
    for (int j = 0; j < loop->CoedgeCount(); ++j) {
      if (overlaps(judge.GetCurveCurvePosition(curve, loop->GetCurve(j)))) {
        match = loop->GetCoedge(j);
        break;
      }
    }
  }
  return match;
}

// A clone of curve restricted to range, or null when the range is refused.
CCurve2d* piece(const CCurve2d* curve, double from, double to) {
  CRefPtr<CCurve2d> part = curve->Clone();
  // On refusal the ref pointer frees the clone; otherwise release passes it on without a reference
  // held.
  if (!part->SetRange(CInterval<double>(from, to))) return nullptr;
  return part.release();
}

}  // namespace

CCoedge* TovaEdgeSlopeBuilder::getTwinCoedgeEx(CRefPtr<CPolygon>& polygon, CCoedge* coedge) {
  if (!polygon || !coedge || !coedge->GetCurve()) return nullptr;
  // From here on the caller's pointer names the clone, even when null is returned later. The
  // returned coedge belongs to that clone, so it lasts only as long as the clone is held.
  polygon = polygon->Clone();
  polygon->MergeCoedges();
  adoptPolygon(polygon);
  const CCurve2d* given = coedge->GetCurve();
  CCoedge* match = findOverlapping(*polygon, given, *m_posJudge);
  if (!match) return nullptr;
  CCurve2d* curve = match->GetCurve();
  auto* loop = static_cast<kora::CLoop*>(match->GetCoedgeList());

  CRefPtr<CCurve2d> carrier = curve->Clone();
  carrier->DoubleExtend();
  // Parameters are sought on the extended carrier, so an end of given beyond the match falls
  // outside start to end and causes no cut there. For a line match running from 0 to 10 and a
  // given one from 7 back to 3, a is 3 and b is 7: the loop gets 0 to 3, the match keeps 3 to 7,
  // and 7 to 10 follows.
  double a = carrier->GetNearestT(given->EndPoint(), g_DistEpsilon);
  double b = carrier->GetNearestT(given->StartPoint(), g_DistEpsilon);
  const double start = curve->StartT(), end = curve->EndT();
  if (curve->Type() != CCurve2d::kLine) {
    if (std::fabs(a - carrier->EndT()) < g_DistEpsilon) a = start;
    if (std::fabs(b - carrier->StartT()) < g_DistEpsilon) b = end;
    if (b - g_DistEpsilon < a) {
      if (curve->IsClosed()) {
        // The overlap runs across the seam: start the curve at a, so that
        // the overlap is one piece, and append the rest behind it.
        CRefPtr<CCurve2d> rest = piece(curve, b, a);
        // With a period of 6.28, a = 5 and b = 1, the match becomes -1.28 to 1 and rest is 1 to 5.
        if (!curve->SetRange(CInterval<double>(a - (end - start), b))) return nullptr;
        if (rest && rest->Length() > g_DistEpsilon) loop->AddCurve(rest);
        loop->Touch();
        polygon->Touch();
        return match;
      }
      if (a > start + g_DistEpsilon) {
        b = a;
        a = start;
      } else if (b < end - g_DistEpsilon) {
        a = b;
        b = end;
      }
    }
  }
  if (a > start + g_DistEpsilon) {
    if (CCurve2d* before = piece(curve, start, a)) {
      // Inserting at the match's own index pushes the match one place on, which is why the
      // insertion behind it looks the index up again.
      loop->InsertCurve(loop->IndexOf(match), before);
      curve->SetRange(CInterval<double>(a, curve->EndT()));
    }
  }
  if (b < end - g_DistEpsilon && b > curve->StartT() + g_DistEpsilon) {
    if (CCurve2d* after = piece(curve, b, end)) {
      loop->InsertCurve(loop->IndexOf(match) + 1, after);
      curve->SetRange(CInterval<double>(curve->StartT(), b));
    }
  }
  loop->Touch();
  polygon->Touch();
  return match;
}
