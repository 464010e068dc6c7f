/*
 * Makes arcs from two or three points and cuts pieces out of existing curves. The two CreateCurve
 * overloads screen their input, construct a CArc2d and ask its IsValid before handing it over.
 * CutCurve measures in lengths: it turns the parameter into a length from the start, adds or
 * subtracts the requested lengths, and maps the results back to parameters for a clone. A refusal
 * goes through Failed, which reports the reason and gives null.
 */
#include "kora/build/Curve2dBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kora/core/detail/ReportError.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {

// Zero is accepted and makes the comparisons exact; isfinite also turns away NaN.
bool SoundTolerances(double distEpsilon, double angleEpsilon) {
  return std::isfinite(distEpsilon) && distEpsilon >= 0 && std::isfinite(angleEpsilon) && angleEpsilon >= 0;
}

// Only these two kinds may run on across their seam in CutCurve; another closed curve is clipped
// at its ends like an open one.
bool IsClosedCarrier(const CCurve2d& c) {
  return (dynamic_cast<const CArc2d*>(&c) || dynamic_cast<const CEllipse2d*>(&c)) && c.IsClosed();
}

const char* const kCreate = "GCurve2dBuilder::CreateCurve";
const char* const kNotFinite = "input not finite or a tolerance negative";
const char* const kInvalidArc = "the arc made is invalid";
const char* const kNoPiece = "the piece is no longer than g_DistEpsilon";

// Lines and arcs are parameterised by length.
bool LengthParameter(const CCurve2d& c) { return dynamic_cast<const CLine2d*>(&c) || dynamic_cast<const CArc2d*>(&c); }
}  // namespace

CCurve2d* GCurve2dBuilder::CreateCurve(const CVec2d& start, const CVec2d& end, double radius, CArc2d::ArcType type,
                                       double distEpsilon, double angleEpsilon) {
  if (!start.IsFinite() || !end.IsFinite() || !std::isfinite(radius) || !SoundTolerances(distEpsilon, angleEpsilon))
    return Failed(kCreate, kNotFinite, nullptr);
  if (type != CArc2d::ArcCCW && type != CArc2d::ArcCW && type != CArc2d::MajorArcCCW && type != CArc2d::MajorArcCW)
    return Failed(kCreate, "unknown arc type", nullptr);
  const double half = start.Distance(end) / 2;
  // Written as a negated comparison so that NaN is refused too.
  if (!(2 * half > distEpsilon) || !std::isfinite(half))
    return Failed(kCreate, "ends closer than the distance epsilon, or too far apart", nullptr);
  // With a chord of 10 and distEpsilon 0.01, radius 4.98 is refused, while 4.995 passes and is
  // raised to 5 below.
  if (radius < half - distEpsilon) return Failed(kCreate, "radius shorter than half the chord", nullptr);
  // Close to a half circle, the centre would be found by a root of a tiny
  // difference: take the half circle.
  double r = radius;
  // asin(half / r) is half the minor arc's sweep, so its shortfall from a quarter turn is compared
  // with half of angleEpsilon. Chord 10 and radius 10 give asin(0.5) = 30°, a sweep of 60°.
  if (r <= half + distEpsilon || kHalfPi - std::asin(std::min(1.0, half / r)) <= angleEpsilon / 2) r = half;
  std::unique_ptr<CArc2d> arc(new CArc2d(start, end, r, type));
  return arc->IsValid() ? arc.release() : Failed(kCreate, kInvalidArc, nullptr);
}

CCurve2d* GCurve2dBuilder::CreateCurve(const CVec2d& p1, const CVec2d& p2, const CVec2d& p3, double distEpsilon,
                                       double angleEpsilon) {
  if (!p1.IsFinite() || !p2.IsFinite() || !p3.IsFinite() || !SoundTolerances(distEpsilon, angleEpsilon))
    return Failed(kCreate, kNotFinite, nullptr);
  const CVec2d a = p1 - p2, b = p3 - p2, chord = p3 - p1;
  const double la = a.Length(), lb = b.Length(), lc = chord.Length();
  if (!(la > distEpsilon) || !(lb > distEpsilon) || !(lc > distEpsilon))
    return Failed(kCreate, "two points closer than the distance epsilon", nullptr);
  const double cross = std::fabs(a.Cross(b));
  // cross / lc is the distance of p2 from the line p1p3: (0,0), (5,1), (10,0) give 10 / 10 = 1.
  // The second test compares the sine of the angle at p2, which catches flat turns between distant
  // points.
  if (cross / lc <= distEpsilon || cross <= std::sin(angleEpsilon) * la * lb)
    return Failed(kCreate, "the points are collinear", nullptr);
  std::unique_ptr<CArc2d> arc(new CArc2d(p1, p2, p3));
  return arc->IsValid() ? arc.release() : Failed(kCreate, kInvalidArc, nullptr);
}

CCurve2d* GCurve2dBuilder::CutCurve(const CCurve2d* curve, double t, double before, double after) {
  const char* const name = "GCurve2dBuilder::CutCurve";
  if (!curve || !curve->IsValid()) return Failed(name, "curve missing or invalid", nullptr);
  if (!std::isfinite(t) || !std::isfinite(before) || !std::isfinite(after) || before < 0 || after < 0)
    return Failed(name, "parameter or lengths not finite, or a length negative", nullptr);
  const double t0 = curve->StartT(), t1 = curve->EndT();
  // Outside the range tc is the nearer end, and the cut is measured from there; t itself only
  // serves the distance check below.
  const double tc = std::min(std::max(t, t0), t1);
  // The chord, not the length: cheap however far off t lies.
  if (!(curve->GetPoint(t).Distance(curve->GetPoint(tc)) <= g_DistEpsilon))
    return Failed(name, "parameter off the curve", nullptr);
  const double length = curve->Length();
  const double at = LengthParameter(*curve) ? tc - t0 : curve->Length(t0, tc);
  // The exact ends skip the conversion, so a piece reaching an end gets that very parameter
  // without rounding.
  const auto param = [&](double s) {
    if (s == 0) return t0;
    if (s == length) return t1;
    return LengthParameter(*curve) ? t0 + s : curve->ParamAtLength(s);
  };
  double lo = 0, hi = 0;
  if (IsClosedCarrier(*curve)) {
    if (before + after > length + g_DistEpsilon) return Failed(name, "piece longer than the closed curve", nullptr);
    const double period = t1 - t0;
    // On a circle the length may go negative: length 10, at 1, before 3 and after 2 give the range
    // t0 - 2 to t0 + 3.
    lo = param(at - before);
    // A request within g_DistEpsilon of a whole turn gets exactly one period, so that the piece
    // closes.
    hi = before + after >= length - g_DistEpsilon ? lo + period : param(at + after);
    // A closed ellipse maps lengths past the seam onto the carrier; keep the
    // piece's end after its start.
    if (hi < lo) hi += period;
  } else {
    // The same numbers on an open curve are clipped to 0 and 3.
    const double s0 = std::max(0.0, at - before), s1 = std::min(length, at + after);
    if (!(s1 - s0 > g_DistEpsilon)) return Failed(name, kNoPiece, nullptr);
    lo = param(s0);
    hi = param(s1);
  }
  // The closed branch has not checked for a minimum yet: before and after both 0 end here.
  if (!(curve->Length(lo, hi) > g_DistEpsilon)) return Failed(name, kNoPiece, nullptr);
  std::unique_ptr<CCurve2d> piece(curve->Clone());
  if (!piece->SetRange({lo, hi})) return Failed(name, "the curve refuses the piece's range", nullptr);
  return piece.release();
}

}  // namespace kora
