/*
 * Tells whether two curves run along the same geometry. isCollineation picks the test from the
 * pair of types: conics are reduced to a common Conic form and compared, lines are compared by
 * direction and distance, and splines by their poles. Other pairings, and null curves, give false.
 * The conic test ignores where the curves start and end.
 */
#include <cmath>
#include <vector>

#include "foundation/Compare.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "tova/Curve2dFunc.h"
#include "tova/GeomPredicates.h"

using kora::CCurve2d;
using kora::CVec2d;
using kora::g_DistEpsilon;

namespace {

// The squared cross product equals both squared lengths times the squared sine of the angle, so
// this bounds the sine by g_DistEpsilon without a root. Opposite directions count as parallel.
bool parallel(const CVec2d& u, const CVec2d& w) {
  const double cross = u.Cross(w);
  return cross * cross <= g_DistEpsilon * g_DistEpsilon * u.SqLength() * w.SqLength();
}

// A circle or ellipse as its centre, radii and major axis (an arc's
// radius is both of its radii, its axis undefined).
struct Conic {
  CVec2d centre;
  double major = 0, minor = 0;
  CVec2d majorAxis;
  bool ellipse = false;
};

Conic conicOf(const CCurve2d& c) {
  Conic k;
  if (c.Type() == CCurve2d::kArc) {
    const auto& arc = static_cast<const kora::CArc2d&>(c);
    k.centre = arc.Center();
    k.major = k.minor = arc.Radius();
  } else {
    const auto& e = static_cast<const kora::CEllipse2d&>(c);
    k.centre = e.Center();
    k.major = e.MajorRadius();
    k.minor = std::fmin(e.Radius1(), e.Radius2());
    // Axis() goes with Radius1, so it is turned when Radius2 is the larger: radii 2 and 5 give
    // minor 2 and the perpendicular axis.
    k.majorAxis = e.Radius1() >= e.Radius2() ? e.Axis() : e.Axis().Perp();
    k.ellipse = true;
  }
  return k;
}

bool sameConic(const CCurve2d& a, const CCurve2d& b) {
  const Conic p = conicOf(a), q = conicOf(b);
  if (!tova::detail::isSamePoint(p.centre, q.centre, g_DistEpsilon)) return false;
  // An arc has no axis to compare, so a pair with an arc rests on centre and radii alone.
  if (p.ellipse && q.ellipse && !parallel(p.majorAxis, q.majorAxis)) return false;
  using tova::detail::compareWithTolerance;
  return compareWithTolerance(p.major, q.major, g_DistEpsilon) == 0 &&
         compareWithTolerance(p.minor, q.minor, g_DistEpsilon) == 0;
}

bool sameLine(const kora::CLine2d& a, const kora::CLine2d& b) {
  return parallel(a.Dir(), b.Dir()) && point2LineDistence(&b, a.StartPoint()) < g_DistEpsilon;
}

// Needs b to be at least as long as a. Reversed with three poles, a[2] is compared with b[0].
bool samePoles(const std::vector<CVec2d>& a, const std::vector<CVec2d>& b, bool reversed) {
  const std::size_t n = a.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!tova::detail::isSamePoint(reversed ? a[n - 1 - i] : a[i], b[i], g_DistEpsilon)) return false;
  return true;
}

bool isConic(int type) { return type == CCurve2d::kArc || type == CCurve2d::kEllipse; }

}  // namespace

bool TovaCurve2dFunc::isCollineation(const CCurve2d* a, const CCurve2d* b) {
  if (!a || !b) return false;
  const int ta = a->Type(), tb = b->Type();
  if (isConic(ta) && isConic(tb)) return sameConic(*a, *b);
  if (ta == CCurve2d::kLine && tb == CCurve2d::kLine)
    return sameLine(static_cast<const kora::CLine2d&>(*a), static_cast<const kora::CLine2d&>(*b));
  if (ta == CCurve2d::kNurbs && tb == CCurve2d::kNurbs) {
    const auto& pa = static_cast<const kora::CNurbsCurve2d*>(a)->ControlPoints();
    const auto& pb = static_cast<const kora::CNurbsCurve2d*>(b)->ControlPoints();
    // The size test must come first, since samePoles indexes b by a's count.
    return pa.size() == pb.size() && (samePoles(pa, pb, false) || samePoles(pa, pb, true));
  }
  return false;
}
