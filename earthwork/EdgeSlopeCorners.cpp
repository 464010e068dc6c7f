/*
 * Builds solids along an edge curve and tests whether the diagonal at one of its ends runs inside
 * an outline. The two body functions share a selection rule: atStart or atEnd takes that half of
 * the curve, both together take the whole, and neither gives null. createRectBody() extrudes a
 * flat band beside the curve, while createTriBody() sweeps a profile along a path made of the
 * curve, its offset and the lines joining them.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "earthwork/detail/SlopeProfiles.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/build/PolygonBuilder.h"
#include "kora/curves/Line2d.h"
#include "kora/offset/Offset.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/values/Tolerance.h"
#include "tova/EdgeSlopeBuilder.h"

using kora::CBody;
using kora::CCurve2d;
using kora::CInterval;
using kora::CLine2d;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::g_DistEpsilon;

namespace {

bool isZero(double v) { return std::fabs(v) < g_DistEpsilon; }

// v turned clockwise by a quarter.
CVec2d clockwise(const CVec2d& v) { return CVec2d(v.y, -v.x); }

}  // namespace

CRefPtr<CBody> TovaEdgeSlopeBuilder::createRectBody(const CCoord3d& frame, const CVec3d& up, bool isTop,
                                                    CCurve2d* curve, double w, double h, bool atStart, bool atEnd) {
  // The isfinite() tests are needed because isZero() is false for NaN.
  if ((!atStart && !atEnd) || !curve || isZero(w) || isZero(h) || !std::isfinite(w) || !std::isfinite(h))
    return nullptr;
  CRefPtr<CCurve2d> part = tova::detail::newCurveHalf(*curve, atStart, atStart && atEnd);
  if (!part) return nullptr;
  CPolygon* band = kora::GPolygonBuilder::CreatePolygon(part, w, 0);
  if (!band) return nullptr;
  CCoord3d extrusion = frame;
  extrusion.Z = up;
  // The origin drops by h so that the body ends at the frame plane: with h = 3 it spans -3 to 0
  // instead of 0 to 3.
  if (!isTop) extrusion.O = frame.O - up * h;
  CRefPtr<CBody> body = new kora::CExtrudedBody(extrusion, h, band, false);
  return body->IsEmpty() ? nullptr : body;
}

CRefPtr<CBody> TovaEdgeSlopeBuilder::createTriBody(const CCoord3d& frame, const CVec3d& up, CCurve2d* curve,
                                                   CPolygon* profile, double w, bool atStart, bool atEnd) {
  if ((!atStart && !atEnd) || !curve || !profile) return nullptr;
  CRefPtr<CCurve2d> offset = kora::Curve2dOffsetWithoutSelfIntersect(curve, w);
  if (!offset) return nullptr;
  const bool whole = atStart && atEnd;
  CRefPtr<CCurve2d> c = tova::detail::newCurveHalf(*curve, atStart, whole);
  CRefPtr<CCurve2d> f = tova::detail::newCurveHalf(*offset, atStart, whole);
  if (!c || !f) return nullptr;
  // The curve is walked backwards and the offset forwards, so the pieces join head to tail. A
  // whole edge from (0,0) to (10,0) with w = 2 gives (10,0), (0,0), (0,2), (10,2) and back to
  // (10,0).
  c->Reverse();
  std::vector<CRefPtr<CCurve2d>> elements;
  auto across = [&](const CVec2d& from, const CVec2d& tangent) {
    if (!isZero(w)) elements.push_back(new CLine2d(from, clockwise(tangent), CInterval<double>(0, w)));
  };
  // With one end chosen the path stays open at the split: curve, crossing, offset for the start,
  // and offset, crossing, curve for the end.
  if (atStart) {
    elements.push_back(c);
    across(c->EndPoint(), c->EndVt());
  }
  elements.push_back(f);
  if (atEnd) across(f->EndPoint(), f->EndVt());
  if (!atStart) elements.push_back(c);
  // Keeps the 3D curves referenced while path hands plain pointers to the sweep.
  std::vector<CRefPtr<CCurve3d>> placed;
  std::vector<CCurve3d*> path;
  for (const auto& element : elements) {
    placed.push_back(createPlaneCurve3d(frame, element, false));
    path.push_back(placed.back());
  }
  return sweepBody(profile, path, up);
}

bool TovaEdgeSlopeBuilder::isCornerSlope(const CCoord3d&, CCurve2d* curve, CPolygon* outline, bool atStart,
                                         double run) {
  if (!curve || !outline || !std::isfinite(run)) return false;
  const CVec2d p = atStart ? curve->StartPoint() : curve->EndPoint();
  const CVec2d t = atStart ? curve->StartVt() : curve->EndVt();
  const double k = atStart ? curve->StartCurvature() : curve->EndCurvature();
  CRefPtr<CLine2d> probe;
  if (k < -kora::g_AngleEpsilon && run > g_DistEpsilon) {
    CRefPtr<kora::CCoedgeList> list = new kora::CCoedgeList;
    CRefPtr<CLine2d> foot = new CLine2d(p, clockwise(t), CInterval<double>(0, run));
    if (atStart) foot->Reverse();
    list->AddCurve(foot->Clone());
    list->AddCurve(curve->Clone());
    kora::CCoedgeList* result = nullptr;
    std::unique_ptr<kora::COffsetCoedgeMap> map(kora::CoedgeListOffset(list, result, run, kora::kOffsetConnectExtend));
    CRefPtr<kora::CCoedgeList> held = result;
    if (held && held->CoedgeCount() == 2) {
      const CVec2d to = held->GetCurve(0)->EndPoint();
      const double length = p.Distance(to);
      if (length > g_DistEpsilon) probe = new CLine2d(p, (to - p) / length, CInterval<double>(1, std::max(length, 1.0)));
    }
  }
  if (!probe) {
    // Without a probe from the offset, the direction is 135 degrees from the start tangent or 45
    // degrees from the end tangent, both leftward and away from the edge. The probe begins at
    // distance 1, which keeps the corner point itself out of the test; run = 10 covers 1 to about
    // 14.14.
    const double turn = atStart ? 2.356194490192345 : 0.7853981633974483;
    const CVec2d dir(t.x * std::cos(turn) - t.y * std::sin(turn), t.x * std::sin(turn) + t.y * std::cos(turn));
    probe = new CLine2d(p, dir, CInterval<double>(1, std::max(run * 1.4142135623730951, 1.0)));
  }
  return m_posJudge->GetCurvePolygonPosition(probe, outline) == kora::kCurvePolyInside;
}
