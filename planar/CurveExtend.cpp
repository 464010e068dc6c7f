/*
 * Lengthens a curve until it meets a target. getExtentNearestT gathers the parameters where the
 * prolonged curves meet and keeps the closest one before the start and after the end; its flags
 * say which exist. extendCurve2d then moves one end or both, guided by which end the pick lies
 * nearer to. Trial prolongations are made on clones, so the curve itself changes only in that last
 * step.
 */
#include <cmath>
#include <vector>

#include "foundation/Compare.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/values/Pi.h"
#include "tova/Curve2dFunc.h"

using kora::CCurve2d;
using kora::CCurvCurvIntersector;
using kora::CRefPtr;
using kora::g_DistEpsilon;

namespace {

using kora::kTwoPi;

// Prolonged far enough to reach anything within a box of diagonal d/2: a
// spline by d at the ends asked for, other kinds as far as their carrier goes.
CRefPtr<CCurve2d> prolonged(const CCurve2d& c, double d, bool atStart, bool atEnd) {
  CRefPtr<CCurve2d> copy = c.Clone();
  if (copy->Type() == CCurve2d::kNurbs) {
    if (atStart) copy->Extend(d, true, 2);
    if (atEnd) copy->Extend(d, false, 2);
  } else {
    copy->DoubleExtend();
  }
  return copy;
}

// The parameters on a of the crossings of a and b (overlaps skipped).
void appendCrossings(const CCurve2d& a, const CCurve2d& b, std::vector<double>& params) {
  CCurvCurvIntersector intersector;
  kora::CCurvCurvInt* list = nullptr;
  intersector.Intersect(&a, &b, &list);
  for (const kora::CCurvCurvInt* r = list; r; r = r->next)
    if (!r->overlap) params.push_back(r->first.paramA);
  CCurvCurvIntersector::ClearCurvCurvInt(list);
}

void meetingParameters(const CCurve2d& c, const CCurve2d& target, std::vector<double>& params) {
  std::vector<kora::CurvCurvIntExPoint> points;
  // Any result other than points falls through to intersecting prolonged clones.
  if (CCurvCurvIntersector().IntersectEx(&c, &target, true, true, points) == kora::kCurvCurvIntExPoints) {
    for (const auto& p : points) params.push_back(p.paramA);
    return;
  }
  kora::CBox2d box = c.Box();
  box.Extend(target.Box());
  const double d = 2 * box.Diagonal();
  const CRefPtr<CCurve2d> reach = prolonged(target, d, true, true);
  appendCrossings(*prolonged(c, d, true, false), *reach, params);
  // The end side is searched only when the start side gave nothing.
  if (params.empty()) appendCrossings(*prolonged(c, d, false, true), *reach, params);
}

// The length of parameter of one full turn of c's carrier, or 0 for a curve
// that does not close on itself.
double fullTurn(const CCurve2d& c) {
  // The parameter runs as radius times angle: radius 3 gives a turn of about 18.85.
  if (c.Type() == CCurve2d::kArc) return kTwoPi * static_cast<const kora::CArc2d&>(c).Radius();
  if (c.Type() == CCurve2d::kEllipse) return kTwoPi * static_cast<const kora::CEllipse2d&>(c).MajorRadius();
  return 0;
}

// Bit 1 of flags means before was written, bit 2 after; an output without its bit keeps the
// caller's value. With lo 0 and hi 10, offers of -4, -1 and 12 leave before at -1, after at 12 and
// flags at 3.
struct NearestBeyond {
  double lo, hi;
  double& before;
  double& after;
  int flags = 0;

  void offer(double t) {
    using tova::detail::compareWithTolerance;
    if (compareWithTolerance(t, lo, g_DistEpsilon) == -1) {
      if (!(flags & 1) || t > before) before = t;
      flags |= 1;
    } else if (compareWithTolerance(t, hi, g_DistEpsilon) == 1) {
      if (!(flags & 2) || t < after) after = t;
      flags |= 2;
    }
  }
};

}  // namespace

int getExtentNearestT(const CCurve2d* c, const CCurve2d* target, double& before, double& after) {
  if (!c || !target) return 0;
  std::vector<double> params;
  meetingParameters(*c, *target, params);
  NearestBeyond nearest{c->StartT(), c->EndT(), before, after};
  const double turn = fullTurn(*c);
  const double middle = (nearest.lo + nearest.hi) / 2;
  for (double t : params) {
    nearest.offer(t);
    const bool inside = t > nearest.lo + g_DistEpsilon && t < nearest.hi - g_DistEpsilon;
    // On a closed carrier a crossing can be reached from either end. With range 0 to 6 and turn
    // 18.85, t = 10 also counts as -8.85. Inside crossings are not shifted, as reaching them again
    // would take more than a full turn.
    if (turn > 0 && !inside) nearest.offer(t < middle ? t + turn : t - turn);
  }
  return nearest.flags;
}

bool extendCurve2d(CCurve2d* c, const CCurve2d* target, const kora::CVec2d& pick, bool both, int& error) {
  if (!c || !target) {
    error = ExtendCurveNullArgument;
    return false;
  }
  if (c->IsClosed()) {
    error = ExtendCurveClosed;
    return false;
  }
  const double tp = c->GetNearestT(pick, g_DistEpsilon);
  // Compares lengths along the curve, not parameters; a tie favours the end.
  const bool nearStart = c->Length(tp, c->EndT()) > c->Length(c->StartT(), tp);
  double before = 0, after = 0;
  const int flags = getExtentNearestT(c, target, before, after);
  bool asked = false, done = false;
  if (flags == 3) {
    asked = true;
    if (both)
      done = c->SetRange({before, after});
    else
      done = nearStart ? c->SetStartT(before) : c->SetEndT(after);
  } else if (flags == 1 && (nearStart || both)) {
    asked = true;
    done = c->SetStartT(before);
  } else if (flags == 2 && (!nearStart || both)) {
    asked = true;
    done = c->SetEndT(after);
  }
  if (done) return true;
  if (asked) {
    error = ExtendCurveNoMeeting;
    return false;
  }
  // Nothing lies beyond either end, so the unextended curves are intersected to tell whether they
  // already meet.
  if (flags == 0) {
    kora::CCurvCurvInt* list = nullptr;
    CCurvCurvIntersector().Intersect(c, target, &list);
    error = list ? ExtendCurveAlreadyMeets : ExtendCurveNoMeeting;
    CCurvCurvIntersector::ClearCurvCurvInt(list);
  }
  return false;
}
