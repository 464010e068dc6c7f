#include "kora/topology/detail/LoopJoints.h"

#include <cmath>

#include "kora/core/RefPtr.h"
#include "kora/topology/Coedge.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"

namespace kora {
namespace {

bool IsShort(const CCurve2d& c) { return !(c.Length() > g_DistEpsilon); }

// Carriers are met at their crossings themselves: at the tolerance, two
// crossings of nearly tangent circles would be one contact between them.
CCurvCurvIntersector JoinIntersector() {
  CCurvCurvIntersector isect;
  isect.SetDistEpsilon(1e-3 * g_DistEpsilon);
  return isect;
}

// Whether the carrier of x stays within the tolerance of y's from the
// point of x nearest p to the one nearest q.
bool CarriersRunTogether(const CCurve2d& x, const CCurve2d& y, const CVec2d& p, const CVec2d& q) {
  const double t0 = x.GetNearestT(p), t1 = x.GetNearestT(q);
  for (int i = 0; i <= 8; ++i) {
    const CVec2d a = x.GetPoint(t0 + (t1 - t0) * i / 8);
    if (!(y.GetPoint(y.GetNearestT(a)).Distance(a) <= g_DistEpsilon)) return false;
  }
  return true;
}

// Where the curves before and after a gap (or a short piece) meet once it
// is closed: mid, the gap's middle, between two lines; the curved
// neighbour's own end beside a line; the meeting of two curved carriers
// next to mid, or further off where the carriers run together up to it
// (nearly tangent circles, which meet only where they part).
CVec2d JoinPoint(const CCurve2d& before, const CVec2d& mid, const CCurve2d& after, CCurvCurvIntersector& isect,
                 std::vector<CurvCurvIntExPoint>& points) {
  const bool lineBefore = before.Type() == CCurve2d::kLine;
  const bool lineAfter = after.Type() == CCurve2d::kLine;
  if (lineBefore && lineAfter) return mid;
  if (lineBefore) return after.StartPoint();
  if (lineAfter) return before.EndPoint();
  if (isect.IntersectEx(&before, &after, true, true, points) == kCurvCurvIntExNone) return mid;
  const CurvCurvIntExPoint* nearest = nullptr;
  for (const CurvCurvIntExPoint& p : points)
    if (!nearest || p.point.Distance(mid) < nearest->point.Distance(mid)) nearest = &p;
  if (nearest->point.Distance(mid) < 2 * g_DistEpsilon || CarriersRunTogether(before, after, mid, nearest->point))
    return nearest->point;
  return mid;
}

// The curve with its start (or end) at v: a line rebuilt to v, any other
// curve's range moved to its carrier's point nearest v.
CCurve2d* Reseated(const CCurve2d& c, const CVec2d& v, bool atStart) {
  if (c.Type() == CCurve2d::kLine) return atStart ? new CLine2d(v, c.EndPoint()) : new CLine2d(c.StartPoint(), v);
  CCurve2d* r = c.Clone();
  const double t = c.GetNearestT(v);
  if (std::isfinite(t)) r->SetRange(atStart ? CInterval<double>{t, c.EndT()} : CInterval<double>{c.StartT(), t});
  return r;
}

}  // namespace

void CloseJoints(CCoedgeList& loop) {
  const int n = loop.CoedgeCount();
  CCurvCurvIntersector isect = JoinIntersector();
  std::vector<CurvCurvIntExPoint> points;
  for (int i = 0; i < n; ++i) {
    CCoedge* a = loop.GetCoedge(i);
    CCoedge* b = loop.GetCoedge((i + 1) % n);
    const CVec2d end = a->GetCurve()->EndPoint(), start = b->GetCurve()->StartPoint();
    // Gaps of a rounding error are closed already.
    if (end.Distance(start) <= 1e-13 * (1 + std::fabs(start.x) + std::fabs(start.y))) continue;
    const CVec2d v = JoinPoint(*a->GetCurve(), (end + start) * 0.5, *b->GetCurve(), isect, points);
    a->SetCurve(Reseated(*a->GetCurve(), v, false));
    b->SetCurve(Reseated(*b->GetCurve(), v, true));
  }
}

bool DropShortCurves(CCoedgeList& loop, std::vector<int>* kept) {
  const int n = loop.CoedgeCount();
  if (kept) kept->clear();
  int firstShort = 0;
  while (firstShort < n && !IsShort(*loop.GetCurve(firstShort))) ++firstShort;
  if (firstShort == n) {
    for (int i = 0; kept && i < n; ++i) kept->push_back(i);
    return true;
  }
  std::vector<CRefPtr<CCurve2d>> curves(n);
  std::vector<int> prev(n), next(n), work;
  std::vector<char> alive(n, 1);
  for (int i = 0; i < n; ++i) {
    curves[i] = loop.GetCurve(i);
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
    if (IsShort(*curves[i])) work.push_back(i);
  }
  CCurvCurvIntersector isect = JoinIntersector();
  std::vector<CurvCurvIntExPoint> points;
  int left = n;
  while (!work.empty() && left > 2) {
    const int k = work.back();
    work.pop_back();
    if (!alive[k] || !IsShort(*curves[k])) continue;
    const int a = prev[k], b = next[k];
    const CVec2d mid = (curves[k]->StartPoint() + curves[k]->EndPoint()) * 0.5;
    const CVec2d v = JoinPoint(*curves[a], mid, *curves[b], isect, points);
    curves[a] = Reseated(*curves[a], v, false);
    curves[b] = Reseated(*curves[b], v, true);
    alive[k] = 0;
    --left;
    next[a] = b;
    prev[b] = a;
    if (IsShort(*curves[a])) work.push_back(a);
    if (IsShort(*curves[b])) work.push_back(b);
  }
  while (loop.CoedgeCount() > 0) loop.DeleteCoedge(loop.CoedgeCount() - 1);
  bool sound = true;
  for (int i = 0; i < n; ++i) {
    if (!alive[i]) continue;
    loop.AddCurve(curves[i]);
    sound = sound && !IsShort(*curves[i]);
    if (kept) kept->push_back(i);
  }
  return sound;
}

}  // namespace kora
