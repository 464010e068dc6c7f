/*
 * Projects a point at right angles onto a curve's carrier. Lines and arcs are solved directly;
 * other kinds go through a root search on the slope of the distance, whose hits are filtered,
 * stripped of duplicates and sorted. Feet gather in a local list and reach the caller's vector
 * only on success.
 */
#include "kora/predicates/CurveFeet.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/detail/CurveScan.h"

namespace kora {

namespace {

// Feet where the slope of the distance from p changes sign over [lo, hi].
void NumericFeet(const CCurve2d& c, const CVec2d& p, double lo, double hi, double tolerance,
                 std::vector<CVec2d>& found) {
  const auto slope = [&](double t) { return (c.GetPoint(t) - p).Dot(c.GetFirstDer(t)); };
  std::vector<double> roots;
  FindCurveRoots(c, lo, hi, slope, roots);
  for (double t : roots) {
    const CVec2d q = c.GetPoint(t);
    // Unit length makes the dot product below a distance along the tangent, comparable with
    // tolerance.
    const CVec2d tangent = c.GetFirstDer(t).Normalized();
    // A kink of a degree-1 spline changes the sign without a foot.
    if (!(std::fabs((q - p).Dot(tangent)) <= tolerance)) continue;
    // Both ends of a full turn are one point, so a root at the seam may turn up twice.
    const bool seen = std::any_of(found.begin(), found.end(),
                                  [&](const CVec2d& f) { return f.Distance(q) <= tolerance; });
    if (!seen) found.push_back(q);
  }
}

}  // namespace

bool getCurve2dPerpendiPtThruPt(const CCurve2d* c, const CVec2d& p, std::vector<CVec2d>& feet, double tolerance) {
  if (!c || !c->IsValid() || !p.IsFinite() || !std::isfinite(tolerance) || tolerance < 0) return false;
  std::vector<CVec2d> found;
  if (const auto* line = dynamic_cast<const CLine2d*>(c)) {
    found.push_back(line->Pos() + line->Dir() * (p - line->Pos()).Dot(line->Dir()));
  } else if (const auto* arc = dynamic_cast<const CArc2d*>(c)) {
    const CVec2d d = p - arc->Center();
    const double distance = d.Length();
    if (!(distance > tolerance)) return false;
    const CVec2d radial = d * (arc->Radius() / distance);
    // The near side goes first, so no sort is needed: with radius 5 and p 8 from the centre, the
    // feet lie 3 and 13 away.
    found.push_back(arc->Center() + radial);
    found.push_back(arc->Center() - radial);
  } else {
    // The centre of a round ellipse, like a circle's, sees every point as a foot.
    if (const auto* ellipse = dynamic_cast<const CEllipse2d*>(c);
        ellipse && std::fabs(ellipse->Radius1() - ellipse->Radius2()) <= tolerance &&
        p.Distance(ellipse->Center()) <= tolerance)
      return false;
    const double period = CarrierPeriod(*c);
    // A periodic carrier is scanned for one whole turn from StartT, which also finds feet outside
    // c's own range.
    const double lo = c->StartT(), hi = period > 0 ? lo + period : c->EndT();
    NumericFeet(*c, p, lo, hi, tolerance, found);
    std::stable_sort(found.begin(), found.end(),
                     [&](const CVec2d& a, const CVec2d& b) { return a.SqDistance(p) < b.SqDistance(p); });
  }
  if (found.empty()) return false;
  feet.insert(feet.end(), found.begin(), found.end());
  return true;
}

}  // namespace kora
