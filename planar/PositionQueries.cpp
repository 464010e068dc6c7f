#include <algorithm>
#include <cmath>

#include "foundation/Compare.h"
#include "foundation/ThreadOperators.h"
#include "kora/query/PositionJudge.h"
#include "tova/PositionFunc2d.h"
#include "kora/values/Tolerance.h"

using kora::CCoedgeList;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CLoop;
using kora::CPolygon;
using kora::CPositionJudge;
using kora::CVec2d;
using tova::detail::threadPositionJudge;

namespace {

// The thread's judge at tol, or at its default when tol is the marker −1.
CPositionJudge* judgeAt(double tol) {
  CPositionJudge* judge = threadPositionJudge();
  if (tova::detail::compareWithTolerance(tol, -1, kora::g_DistEpsilon) != 0) judge->SetDistEpsilon(tol);
  return judge;
}

template <class Code>
Code nullCode() {
  return static_cast<Code>(-1);
}

// Lends the caller's curves to a temporary chain. The chain takes a
// reference to each curve and drops it when released, which would delete a
// curve that nobody else references; holding one more reference meanwhile,
// and giving it back without deleting, leaves the caller's curves as they were.
class LentCurves {
 public:
  explicit LentCurves(const std::vector<CCurve2d*>& curves) : m_curves(curves) {
    for (const CCurve2d* c : m_curves)
      if (c) c->Ref();
  }
  LentCurves(const LentCurves&) = delete;
  LentCurves& operator=(const LentCurves&) = delete;
  ~LentCurves() {
    for (const CCurve2d* c : m_curves)
      if (c) c->UnrefNoDelete();
  }

 private:
  const std::vector<CCurve2d*>& m_curves;
};

}  // namespace

kora::EnPtCurvePosition TovaPositionFunc2d::pointCurvePosition(const CVec2d& p, const CCurve2d* c, bool bounded,
                                                               double tol) {
  if (!c) return nullCode<kora::EnPtCurvePosition>();
  CPositionJudge* judge = threadPositionJudge();
  judge->SetDistEpsilon(tol);
  return judge->GetPointCurvePosition(p, c, bounded);
}

kora::EnPtCurvePosition TovaPositionFunc2d::pointLinePosition(const CVec2d& p, const CVec2d& s, const CVec2d& e,
                                                              bool bounded) {
  const CLine2d line(s, e);
  return threadPositionJudge()->GetPointCurvePosition(p, &line, bounded);
}

kora::EnPtPosition TovaPositionFunc2d::line2dPointPosition(const CVec2d& p, const CVec2d& s, const CVec2d& e) {
  const CLine2d line(s, e);
  return threadPositionJudge()->GetPointLinePosition(p, &line);
}

kora::ValuePosition TovaPositionFunc2d::pointPolyPosition(const CVec2d& p, const CPolygon* poly, double tol) {
  if (!poly) return kora::kPosUndetermined;
  return threadPositionJudge()->GetPointPolygonPosition(p, poly, tol);
}

kora::ValuePosition TovaPositionFunc2d::pointBoxPosition(const CVec2d& p, const kora::CBox2d& box) {
  // The rectangle of the box's corners at the judge's default tolerance,
  // answered in closed form: a temporary polygon per query would cost more
  // than the query.
  const double tol = threadPositionJudge()->GetDistEpsilon();
  if (!box.IsValid() || !box.min.IsFinite() || !box.max.IsFinite() || !p.IsFinite()) return kora::kPosUndetermined;
  const double dx = std::max({box.min.x - p.x, 0.0, p.x - box.max.x});
  const double dy = std::max({box.min.y - p.y, 0.0, p.y - box.max.y});
  if (dx > 0 || dy > 0) return std::hypot(dx, dy) <= tol ? kora::kPosOnBoundary : kora::kPosOutside;
  const double inside = std::min({p.x - box.min.x, box.max.x - p.x, p.y - box.min.y, box.max.y - p.y});
  return inside <= tol ? kora::kPosOnBoundary : kora::kPosInside;
}

kora::ValuePosition TovaPositionFunc2d::pointLoopPosition(const CVec2d& p, const CLoop* loop, double tol) {
  if (!loop) return kora::kPosUndetermined;
  // The judge reads a chain in either orientation, so a clockwise loop needs
  // no reversed copy.
  return threadPositionJudge()->GetPointCoedgeListPosition(p, loop, tol);
}

kora::ValuePosition TovaPositionFunc2d::pointCurvesPosition(const CVec2d& p, const std::vector<CCurve2d*>& curves,
                                                            double tol) {
  const LentCurves lent(curves);
  const kora::CRefPtr<CCoedgeList> chain(new CCoedgeList());
  for (CCurve2d* c : curves) chain->AddCurve(c, false);
  return threadPositionJudge()->GetPointCoedgeListPosition(p, chain, tol);
}

kora::EnLoopLoopPosition TovaPositionFunc2d::loopLoopPosition(const CLoop* a, const CLoop* b, double tol) {
  if (!a || !b) return nullCode<kora::EnLoopLoopPosition>();
  CPositionJudge* judge = threadPositionJudge();
  judge->SetDistEpsilon(tol);
  return judge->GetLoopLoopPosition(a, b);
}

kora::EnPolygonPolygonPosition TovaPositionFunc2d::polyPolyPosition(const CPolygon* a, const CPolygon* b,
                                                                    double tol) {
  if (!a || !b) return nullCode<kora::EnPolygonPolygonPosition>();
  return judgeAt(tol)->GetPolygonPosition(a, b);
}

kora::EnCurvePolygonPosition TovaPositionFunc2d::loopPolyPosition(const CLoop* loop, const CPolygon* poly,
                                                                  double tol) {
  if (!loop || !poly) return nullCode<kora::EnCurvePolygonPosition>();
  return judgeAt(tol)->GetLoopPolygonPosition(loop, poly);
}

kora::EnCurvePolygonPosition TovaPositionFunc2d::linePolyPosition(const CCurve2d* c, const CPolygon* poly,
                                                                  double tol) {
  if (!c || !poly) return nullCode<kora::EnCurvePolygonPosition>();
  return judgeAt(tol)->GetCurvePolygonPosition(c, poly);
}

kora::EnCurvePolygonPosition TovaPositionFunc2d::linePolyPosition(const std::vector<CVec2d>& points,
                                                                  const CPolygon* poly, double tol) {
  if (!poly) return nullCode<kora::EnCurvePolygonPosition>();
  const kora::CRefPtr<CCoedgeList> polyline(new CCoedgeList(points));
  return judgeAt(tol)->GetLoopPolygonPosition(polyline, poly);
}
