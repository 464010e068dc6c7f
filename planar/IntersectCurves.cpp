#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>

#include "planar/IntersectCore.h"
#include "planar/IntersectSupport.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/predicates/CurveCrossing.h"
#include "tova/IntersectFunc2d.h"
#include "tova/Tolerance.h"

using kora::CCurvCurvInt;
using kora::CCurvCurvIntersector;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::g_DistEpsilon;

namespace tova::detail {

namespace {

// The record the kernel's intersector builds for a contact, kept on the stack.
CCurvCurvInt recordOf(const kora::CCurveContact& c) {
  CCurvCurvInt r;
  r.overlap = c.overlap;
  r.tangent = c.tangent;
  r.first = {c.ta, c.point, c.tb};
  if (c.overlap) {
    r.second = {c.taEnd, c.endPoint, c.tbEnd};
    r.rangeA = {c.ta, c.taEnd};
    r.rangeB = {std::fmin(c.tb, c.tbEnd), std::fmax(c.tb, c.tbEnd)};
  }
  return r;
}

}  // namespace

TovaIntersectType meetCurves(const CCurve2d* a, const CCurve2d* b, double tol, MeetingPoints& out) {
  if (!a || !b) return IntersectNone;
  tol = intersectorTolerance(tol);
  bool overlap = false;
  const int before = out.Count();
  const auto take = [&](const kora::CCurveContact& contact) {
    const CCurvCurvInt r = recordOf(contact);
    if (r.overlap && r.rangeA.Length() > g_DistEpsilon) {
      out.Add(r.first.point);
      out.Add(r.second.point);
      overlap = true;
    } else {
      out.Add(TovaIntersectFunc2d::convertIntersectPt(a, b, &r, tol));
    }
  };

  // The contacts the intersector would turn into records, without
  // allocating a record each: two lines meet once at most; other pairs fill
  // a buffer the thread keeps. Invalid curves have no contacts. (An exact
  // type test is cheaper than a cast; kinds derived from lines take the
  // general path and get the same answer.)
  if (typeid(*a) == typeid(CLine2d) && typeid(*b) == typeid(CLine2d)) {
    const auto& la = static_cast<const CLine2d&>(*a);
    const auto& lb = static_cast<const CLine2d&>(*b);
    kora::CCurveContact contact;
    if (la.IsValid() && lb.IsValid() && kora::FindLineContact(la, lb, tol, contact)) take(contact);
  } else {
    thread_local std::vector<kora::CCurveContact> contacts;
    contacts.clear();
    kora::FindCurveContacts(*a, *b, tol, contacts);
    for (const kora::CCurveContact& contact : contacts) take(contact);
  }
  return overlap ? IntersectOverlap : typeFromCount(out.Count() - before);
}

}  // namespace tova::detail

using tova::detail::MeetingPoints;

CVec2d TovaIntersectFunc2d::convertIntersectPt(const CCurve2d* a, const CCurve2d* b, const CCurvCurvInt* record,
                                               double tol) {
  if (!record->overlap) return record->first.point;
  const auto covers = [tol](const kora::CInterval<double>& range, double t) {
    return range.lo - tol <= t && t <= range.hi + tol;
  };
  if (covers(record->rangeA, a->StartT())) return a->StartPoint();
  if (covers(record->rangeA, a->EndT())) return a->EndPoint();
  if (covers(record->rangeB, b->StartT())) return b->StartPoint();
  if (covers(record->rangeB, b->EndT())) return b->EndPoint();
  return a->GetPoint((record->rangeA.lo + record->rangeA.hi) / 2);
}

TovaIntersectType TovaIntersectFunc2d::intersect(const CCurve2d* a, const CCurve2d* b, std::vector<CVec2d>& out,
                                                 double tol) {
  MeetingPoints points(out);
  return tova::detail::meetCurves(a, b, tol, points);
}

std::vector<CVec2d>* TovaIntersectFunc2d::intersect(const CCurve2d* a, const CLine2d* b) {
  auto points = std::make_unique<std::vector<CVec2d>>();
  if (!a || !b) return points.release();
  CCurvCurvIntersector intersector;
  CCurvCurvInt* list = nullptr;
  intersector.Intersect(a, b, &list);
  const tova::detail::RecordList records(list);
  if (!list) return nullptr;
  for (const CCurvCurvInt* r = list; r && !r->overlap; r = r->next) points->push_back(r->first.point);
  return points.release();
}

double TovaIntersectFunc2d::overlayLength(const CCurve2d* a, const CCurve2d* b) {
  if (!a || !b) return 0;
  CCurvCurvIntersector intersector;
  CCurvCurvInt* list = nullptr;
  intersector.Intersect(a, b, &list);
  const tova::detail::RecordList records(list);
  double length = 0;
  for (const CCurvCurvInt* r = list; r; r = r->next)
    if (r->overlap) length += r->rangeA.hi - r->rangeA.lo;
  return length;
}

bool TovaIntersectFunc2d::getConnectPt(const CCurve2d* a, const CCurve2d* b, const CVec2d& ref, CVec2d& out) {
  std::vector<CVec2d> points;
  const TovaIntersectType r = intersect(a, b, points, g_DistEpsilon);
  if (r == IntersectNone) return false;
  if (r == IntersectOverlap) {
    // The point of a nearest to ref is the answer when it is common to both;
    // otherwise the nearest common point is an end of a common piece or a
    // crossing, all of which are among the points found.
    const CVec2d p = tova::detail::nearestPoint(a, ref);
    if (tova::detail::liesOn(p, b, g_DistEpsilon)) {
      out = p;
      return true;
    }
  }
  size_t best = 0;
  double bestDistance = ref.Distance(points[0]);
  for (size_t i = 1; i < points.size(); ++i) {
    const double d = ref.Distance(points[i]);
    if (r == IntersectOverlap ? d < bestDistance : isLess(d, bestDistance, g_DistEpsilon)) {
      best = i;
      bestDistance = d;
    }
  }
  out = points[best];
  return true;
}
