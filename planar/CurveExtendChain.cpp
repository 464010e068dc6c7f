/*
 * Lengthens an open, connected chain to a target by extending its first or last curve. The end
 * nearer to the pick, measured along the chain, is tried first and the other one after it.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "tova/Curve2dFunc.h"

using kora::CCoedgeList;
using kora::CCurve2d;
using kora::CVec2d;

namespace {

// Prolongs the chain's first curve at its start, or its last at its end.
bool extendChainEnd(CCoedgeList& chain, const CCurve2d* target, bool atStart, int& error) {
  CCurve2d* end = chain.GetCurve(atStart ? 0 : chain.CoedgeCount() - 1);
  // Picking the curve's own free end makes extendCurve2d settle on that end, not the one joined to
  // the chain.
  const CVec2d pick = atStart ? end->StartPoint() : end->EndPoint();
  if (!extendCurve2d(end, target, pick, false, error)) return false;
  chain.Touch();
  return true;
}

}  // namespace

bool extendPolyCurve2d(CCoedgeList* chain, const CCurve2d* target, const CVec2d& pick, int& error) {
  error = ExtendChainOk;
  bool nearStart = false;
  if (!chain || !target)
    error = ExtendChainNullArgument;
  else if (chain->IsClosed())
    error = ExtendChainClosed;
  else if (!chain->IsConnected())
    error = ExtendChainNotConnected;
  else if (!IsPointNearestPolyCruveStartPos(chain, pick, nearStart))
    error = ExtendChainNoNearestCurve;
  if (error != ExtendChainOk) return false;
  int e = 0;
  if (extendChainEnd(*chain, target, nearStart, e)) return true;
  // Reset because extendCurve2d can fail without writing its error.
  e = 0;
  if (extendChainEnd(*chain, target, !nearStart, e)) return true;
  // False together with ExtendChainOk means the second end tried already meets the target.
  error = e == ExtendCurveAlreadyMeets ? ExtendChainOk : ExtendChainNoEnd;
  return false;
}

bool IsPointNearestPolyCruveStartPos(const CCoedgeList* chain, const CVec2d& pick, bool& nearStart) {
  if (!chain || chain->CoedgeCount() == 0) return false;
  const int count = chain->CoedgeCount();
  // A missing curve keeps length 0 and cannot become the nearest.
  std::vector<double> lengths(count, 0.0);
  int nearest = -1;
  double best = std::numeric_limits<double>::infinity();
  CVec2d nearestFoot(0, 0);
  for (int i = 0; i < count; ++i) {
    const CCurve2d* c = chain->GetCurve(i);
    if (!c) continue;
    CVec2d foot(0, 0);
    c->GetPerpPt(pick, foot, kora::g_DistEpsilon);
    const double d = foot.Distance(pick);
    if (d < best) {
      best = d;
      nearest = i;
      nearestFoot = foot;
    }
    lengths[i] = c->ApprLength();
  }
  if (nearest < 0) return false;
  double before = 0, after = 0;
  for (int i = 0; i < count; ++i) {
    if (i < nearest) before += lengths[i];
    if (i > nearest) after += lengths[i];
  }
  const double a = chain->GetCurve(nearest)->LengthAtPoint(nearestFoot);
  // With lengths 4, 6 and 10, and the foot 2 along the middle curve, 14 remains after it and 6
  // before, so the start is nearer.
  nearStart = lengths[nearest] - a + after > a + before;
  return true;
}
