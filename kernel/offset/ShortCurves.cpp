#include "kora/offset/detail/ShortCurves.h"

#include <cmath>

#include "kora/core/RefPtr.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"

namespace kora {
namespace {

bool IsShort(const CCurve2d& c) { return !(c.Length() > g_DistEpsilon); }

// Where the curves before and after a short piece meet once it is gone: the
// piece's middle between two lines, the curved neighbour's own end beside a
// line, and the meeting of two curved carriers next to the piece.
CVec2d JoinPoint(const CCurve2d& before, const CCurve2d& piece, const CCurve2d& after,
                 CCurvCurvIntersector& isect, std::vector<CurvCurvIntExPoint>& points) {
  const bool lineBefore = before.Type() == CCurve2d::kLine;
  const bool lineAfter = after.Type() == CCurve2d::kLine;
  const CVec2d mid = (piece.StartPoint() + piece.EndPoint()) * 0.5;
  if (lineBefore && lineAfter) return mid;
  if (lineBefore) return after.StartPoint();
  if (lineAfter) return before.EndPoint();
  CVec2d best = mid;
  double reach = 2 * g_DistEpsilon;
  if (isect.IntersectEx(&before, &after, true, true, points) != kCurvCurvIntExNone)
    for (const CurvCurvIntExPoint& p : points)
      if (p.point.Distance(mid) < reach) {
        reach = p.point.Distance(mid);
        best = p.point;
      }
  return best;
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

bool DropShortCurves(CCoedgeList& loop, std::vector<CoedgeIndexStru>* sources) {
  const int n = loop.CoedgeCount();
  std::vector<CRefPtr<CCurve2d>> curves(n);
  std::vector<int> prev(n), next(n), work;
  std::vector<char> alive(n, 1);
  for (int i = 0; i < n; ++i) {
    curves[i] = loop.GetCurve(i);
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
    if (IsShort(*curves[i])) work.push_back(i);
  }
  if (work.empty()) return true;
  CCurvCurvIntersector isect;
  std::vector<CurvCurvIntExPoint> points;
  int left = n;
  while (!work.empty() && left > 2) {
    const int k = work.back();
    work.pop_back();
    if (!alive[k] || !IsShort(*curves[k])) continue;
    const int a = prev[k], b = next[k];
    const CVec2d v = JoinPoint(*curves[a], *curves[k], *curves[b], isect, points);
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
  std::vector<CoedgeIndexStru> kept;
  bool sound = true;
  for (int i = 0; i < n; ++i) {
    if (!alive[i]) continue;
    loop.AddCurve(curves[i]);
    sound = sound && !IsShort(*curves[i]);
    if (sources) kept.push_back((*sources)[i]);
  }
  if (sources) sources->swap(kept);
  return sound;
}

}  // namespace kora
