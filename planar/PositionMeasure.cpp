/*
 * Converts between points on a curve and lengths measured from its start, and finds midpoints. The
 * coordinate overloads build a temporary line or arc and hand it to the same helpers as the curve
 * versions. Lengths from an existing curve can be signed, while those from coordinates stay on the
 * piece between the given ends.
 */
#include <cmath>

#include "kora/core/RefPtr.h"
#include "foundation/Compare.h"
#include "foundation/InvalidDistance.h"
#include "kora/predicates/PointOnCurve.h"
#include "kora/build/Curve2dBuilder.h"
#include "tova/Curve2dFunc.h"
#include "tova/PositionFunc2d.h"
#include "kora/values/Tolerance.h"

using kora::CArc2d;
using kora::CCurve2d;
using kora::CLine2d;
using kora::CVec2d;
using kora::g_DistEpsilon;
using tova::detail::compareWithTolerance;

namespace {

// Length from c's start to the nearest point of p on the curve itself.
double lengthToNearest(const CCurve2d& c, const CVec2d& p) {
  return c.Length(c.StartT(), TovaCurve2dFunc::getNearestT(&c, p, true));
}

}  // namespace

double TovaPositionFunc2d::lengthAtPoint(const CCurve2d* c, const CVec2d& p, bool bounded) {
  if (!c) return tova::detail::kInvalidDistance;
  const double t = TovaCurve2dFunc::getNearestT(c, p, bounded);
  // Snaps to exactly 0 near the start, so rounding in the nearest parameter cannot yield a tiny
  // negative length.
  if (tova::detail::isNearlyEqual(t, c->StartT(), g_DistEpsilon)) return 0;
  if (t >= c->StartT()) return c->Length(c->StartT(), t);
  // Only an unbounded query gets before the start. On a line from (0,0) to (10,0), the point
  // (-3,4) gives -3.
  return -c->Length(t, c->StartT());
}

double TovaPositionFunc2d::lengthAtPoint(const CVec2d& p, const CVec2d& s, const CVec2d& e) {
  const CLine2d line(s, e);
  return lengthToNearest(line, p);
}

double TovaPositionFunc2d::lengthAtPoint(const CVec2d& p, const CVec2d& s, const CVec2d& e, double r,
                                         CArc2d::ArcType type) {
  const kora::CRefPtr<CCurve2d> arc(kora::GCurve2dBuilder::CreateCurve(s, e, r, type, g_DistEpsilon, kora::g_AngleEpsilon));
  if (!arc) return tova::detail::kInvalidDistance;
  return lengthToNearest(*arc, p);
}

bool TovaPositionFunc2d::pointAtLength(CVec2d& out, const CCurve2d* c, double len, bool clamp) {
  if (!c) return false;
  // A length that is not a number reaches no point, and an invalid curve (a
  // line made from one point has a made-up direction) has no length to walk:
  // report them as the failed walks are, with the start point.
  if (!std::isfinite(len) || !c->IsValid()) {
    out = c->StartPoint();
    return false;
  }
  // Clamping supplies the nearer end but still returns false: on a curve of length 10, len 12
  // gives the end point. Lengths within g_DistEpsilon of an end pass on to the normal evaluation.
  if (clamp) {
    if (compareWithTolerance(len, 0, g_DistEpsilon) == -1) {
      out = c->StartPoint();
      return false;
    }
    if (compareWithTolerance(len, c->Length(), g_DistEpsilon) == 1) {
      out = c->EndPoint();
      return false;
    }
  }
  // For lines and arcs the parameter advances by length, so this sum is final. For other kinds
  // PointAtLength must supply t.
  double t = c->StartT() + len;
  if (c->Type() != CCurve2d::kLine && c->Type() != CCurve2d::kArc &&
      kora::CPointOnCurve(c).PointAtLength(c->StartT(), len, t, 0.0001) != kora::CPointOnCurve::kOk) {
    out = c->StartPoint();
    return false;
  }
  out = c->GetPoint(t);
  return true;
}

bool TovaPositionFunc2d::pointAtLength(CVec2d& out, const CVec2d& s, const CVec2d& e, double len, bool clamp) {
  const CLine2d line(s, e);
  return pointAtLength(out, &line, len, clamp);
}

bool TovaPositionFunc2d::pointAtLength(CVec2d& out, const CVec2d& a, const CVec2d& b, const CVec2d& c, int sense,
                                       double len, bool clamp) {
  const CArc2d arc(a, b, c, sense);
  return pointAtLength(out, &arc, len, clamp);
}

CVec2d TovaPositionFunc2d::middlePoint(const CVec2d& a, const CVec2d& b) {
  return CVec2d((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// Halves the arc's parameter range, so the result lies on the arc, not on its chord.
CVec2d TovaPositionFunc2d::middlePoint(const CVec2d& s, const CVec2d& e, double r, CArc2d::ArcType type) {
  const CArc2d arc(s, e, r, type);
  return arc.GetPoint(arc.Range().Middle());
}
