#include <algorithm>
#include <vector>

#include "kora/body/BooleanOperate.h"
#include "kora/core/RefPtr.h"
#include "foundation/Compare.h"
#include "foundation/ThreadOperators.h"
#include "planar/IntersectCore.h"
#include "planar/IntersectSupport.h"
#include "kora/query/PositionJudge.h"
#include "kora/build/LoopBuilder.h"
#include "tova/IntersectFunc2d.h"

using kora::CCurvCurvInt;
using kora::CCurvCurvIntersector;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CPolygon;
using kora::CVec2d;
using kora::g_DistEpsilon;
using tova::detail::isNearlyEqual;
using tova::detail::typeFromCount;

namespace {

// Points kept sorted by their parameter along one curve; a point whose
// parameter agrees with a kept one within the tolerance is the same point.
class PointsAlong {
 public:
  explicit PointsAlong(double tol) : m_tol(tol) {}

  void Insert(double t, const CVec2d& p) {
    const auto at = std::lower_bound(m_points.begin(), m_points.end(), t,
                                     [](const Entry& e, double value) { return e.t < value; });
    // Kept parameters are farther apart than the tolerance, so the nearest
    // neighbour on each side is the only one that can be within it.
    if (at != m_points.end() && isNearlyEqual(t, at->t, m_tol)) return;
    if (at != m_points.begin() && isNearlyEqual(t, std::prev(at)->t, m_tol)) return;
    m_points.insert(at, {t, p});
  }

  // Appends the points in order; returns how many.
  size_t AppendTo(std::vector<CVec2d>& out) const {
    for (const Entry& e : m_points) out.push_back(e.point);
    return m_points.size();
  }

 private:
  struct Entry {
    double t;
    CVec2d point;
  };
  double m_tol;
  std::vector<Entry> m_points;
};

// Calls f for every curve of every loop of poly, in loop and edge order.
template <class F>
void forEachEdge(const CPolygon& poly, F&& f) {
  for (int i = 0; i < poly.LoopCount(); ++i) {
    const kora::CLoop* loop = poly.GetLoop(i);
    for (int j = 0; loop && j < loop->CoedgeCount(); ++j)
      if (const CCurve2d* edge = loop->GetCurve(j)) f(*edge);
  }
}

}  // namespace

TovaIntersectType TovaIntersectFunc2d::intersect(const CCurve2d* c, const CPolygon* poly, std::vector<CVec2d>& out,
                                                 bool addInnerEnds, double tol) {
  if (!c || !poly) return IntersectNone;
  const size_t before = out.size();
  kora::CBooleanOperate* boolean = tova::detail::threadBooleanOperate();
  boolean->SetDistEpsilon(tol);
  std::vector<kora::CurvePolygonInt> records;
  boolean->Intersect(c, poly, records);
  for (const kora::CurvePolygonInt& r : records) out.push_back(r.point);

  if (addInnerEnds) {
    // An end already reported (the first or last point this call found) is
    // not added again; points the caller had in out play no part.
    const kora::CPositionJudge* judge = tova::detail::threadPositionJudge();
    const CVec2d start = c->StartPoint(), end = c->EndPoint();
    if (judge->GetPointPolygonPosition(start, poly, tol) == kora::kPosInside &&
        !(out.size() > before && tova::detail::isSamePoint(out[before], start, tol)))
      out.push_back(start);
    if (judge->GetPointPolygonPosition(end, poly, tol) == kora::kPosInside &&
        !(out.size() > before && tova::detail::isSamePoint(out.back(), end, tol)))
      out.push_back(end);
  }
  return typeFromCount(out.size() - before);
}

TovaIntersectType TovaIntersectFunc2d::intersect_New(const CCurve2d* c, const CPolygon* poly,
                                                     std::vector<CVec2d>& out, double tol) {
  if (!c || !poly) return IntersectNone;
  tol = tova::detail::intersectorTolerance(tol);
  CCurvCurvIntersector intersector(tol);
  PointsAlong points(tol);
  bool overlap = false;
  forEachEdge(*poly, [&](const CCurve2d& edge) {
    CCurvCurvInt* list = nullptr;
    intersector.Intersect(c, &edge, &list);
    const tova::detail::RecordList records(list);
    for (const CCurvCurvInt* r = list; r; r = r->next) {
      points.Insert(r->first.paramA, r->first.point);
      if (!r->overlap || isNearlyEqual(r->first.paramA, r->second.paramA, 10 * tol)) continue;
      points.Insert(r->second.paramA, r->second.point);
      overlap = true;
    }
  });
  const size_t added = points.AppendTo(out);
  return overlap ? IntersectOverlap : typeFromCount(added);
}

TovaIntersectType TovaIntersectFunc2d::extIntersect(const CCurve2d* c, const CPolygon* poly, std::vector<CVec2d>& out,
                                                    double tol) {
  if (!c || !poly) return IntersectNone;
  tol = tova::detail::intersectorTolerance(tol);
  CCurvCurvIntersector intersector(tol);
  PointsAlong points(tol);
  std::vector<kora::CurvCurvIntExPoint> found;
  bool overlap = false;
  forEachEdge(*poly, [&](const CCurve2d& edge) {
    if (intersector.IntersectEx(c, &edge, true, false, found) == kora::kCurvCurvIntExOverlap) overlap = true;
    for (const kora::CurvCurvIntExPoint& p : found) points.Insert(p.paramA, p.point);
  });
  const size_t added = points.AppendTo(out);
  return overlap ? IntersectOverlap : typeFromCount(added);
}

kora::EnCurvePolygonPosition TovaIntersectFunc2d::intersectType(const CCurve2d* c, const CPolygon* poly) {
  if (!c || !poly) return static_cast<kora::EnCurvePolygonPosition>(-1);
  return tova::detail::threadPositionJudge()->GetCurvePolygonPosition(c, poly);
}

void TovaIntersectFunc2d::expandLineWithPolygonRoundbox(CCurve2d* curve, const CPolygon* poly) {
  auto* line = dynamic_cast<CLine2d*>(curve);
  if (!line || !poly) return;
  const kora::CBox2d box = poly->Box();
  if (!box.IsValid()) return;
  kora::CPolygon rectangle;
  if (!rectangle.AddLoop(kora::GLoopBuilder::CreateRect(box.Width(), box.Height(), box.Center()))) return;

  // The carrier of the line over the whole rectangle: the segment itself
  // never meets it beyond its own ends.
  CLine2d carrier(*line);
  const double reach = box.Width() + box.Height() + line->StartPoint().Distance(box.Center()) +
                       line->EndPoint().Distance(box.Center());
  carrier.SetRange({line->StartT() - reach, line->EndT() + reach});
  std::vector<CVec2d> points;
  intersect(&carrier, &rectangle, points, false, g_DistEpsilon);

  for (const CVec2d& p : points) {
    const CVec2d s = line->StartPoint(), e = line->EndPoint();
    const double length = s.SqDistance(e), fromStart = p.SqDistance(s), fromEnd = p.SqDistance(e);
    if (fromEnd > length && fromEnd > fromStart) line->SetStartPt(p);
    if (fromStart > length && fromStart > fromEnd) line->SetEndPt(p);
  }
}
