/*
 * Cuts a curve at its crossings with a set of cutters. interruptCurve2d first narrows the cutters
 * to those whose boxes meet that of the curve, then interruptBy intersects them, sorts the
 * crossing parameters and clones the curve once for each interval. New pieces are appended for the
 * caller to own, whereas points is cleared first.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "planar/TrimSupport.h"
#include "tova/TrimCurve2d.h"

using kora::CCurve2d;
using kora::CVec2d;
using kora::g_DistEpsilon;

bool tova::detail::interruptBy(const CCurve2d& c, const std::vector<CCurve2d*>& cutters,
                               const std::vector<int>& candidates, InterruptScratch& scratch,
                               std::vector<CCurve2d*>& pieces, std::vector<CVec2d>& points) {
  points.clear();
  std::vector<double>& params = scratch.params;
  params.assign(1, c.StartT());
  bool cut = false, atEnd = false;
  for (int index : candidates) {
    kora::CCurvCurvInt* list = nullptr;
    scratch.intersector.Intersect(&c, cutters[index], &list);
    bool crossed = false;
    for (const kora::CCurvCurvInt* r = list; r; r = r->next) {
      // Overlapping stretches give no cut; a cutter that only overlaps the curve does not count as
      // crossing.
      if (r->overlap) continue;
      crossed = true;
      points.push_back(r->first.point);
      params.push_back(r->first.paramA);
    }
    kora::CCurvCurvIntersector::ClearCurvCurvInt(list);
    if (!crossed) continue;
    cut = true;
    const double last = params.back();
    if (compareWithTolerance(last, c.StartT(), g_DistEpsilon) == 0 ||
        compareWithTolerance(last, c.EndT(), g_DistEpsilon) == 0)
      atEnd = true;
  }
  std::sort(params.begin(), params.end());
  // Without a cut at its seam, a closed conic has its first piece run across it. On a range of 0
  // to 10 with cuts at 2 and 7, the start becomes 7 - 10 = -3, giving pieces -3 to 2 and 2 to 7.
  if (isClosedConic(c) && !atEnd && params.size() >= 2)
    params[0] = params.back() - c.GetRange().Length();
  else
    params.push_back(c.EndT());
  for (std::size_t i = 0; i + 1 < params.size(); ++i) {
    // Two cutters through the same point give equal parameters, and the empty interval between
    // them is skipped here.
    if (!(std::fabs(params[i + 1] - params[i]) > 0.0001)) continue;
    CCurve2d* piece = c.Clone();
    if (piece->SetRange({params[i], params[i + 1]}))
      pieces.push_back(piece);
    else
      kora::Free(piece);
  }
  return cut;
}

bool TovaTrimCurve2d::interruptCurve2d(const CCurve2d* c, const std::vector<CCurve2d*>& cutters,
                                       std::vector<CCurve2d*>& pieces, std::vector<CVec2d>& points) {
  if (!c || cutters.empty()) return false;
  const kora::CBox2d reach = tova::detail::reachOf(*c);
  std::vector<int> candidates;
  // Null cutters are dropped here, because interruptBy passes its candidates on unchecked. With no
  // candidates left it still yields the whole curve as one piece and returns false.
  for (int i = 0; i < static_cast<int>(cutters.size()); ++i)
    if (cutters[i] && reach.Intersects(tova::detail::reachOf(*cutters[i]))) candidates.push_back(i);
  tova::detail::InterruptScratch scratch;
  return tova::detail::interruptBy(*c, cutters, candidates, scratch, pieces, points);
}

bool TovaTrimCurve2d::isCloseCase(const CCurve2d* c) { return c && tova::detail::isClosedConic(*c); }
