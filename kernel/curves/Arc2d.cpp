/*
 * Implements circular arcs in the plane, held as centre, radius, turning sign and parameter range.
 * A parameter is sign times angle times radius, so it grows by arc length along the sweep in
 * either direction. The constructors and the changing methods must keep radius, sign and range in
 * step, because points, derivatives and area terms are derived from them. Construction does not
 * fail openly: impossible input leaves radius 0, which IsValid refuses.
 */
#include "kora/curves/Arc2d.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/detail/Periodic.h"
#include "kora/curves/detail/PlanarMap.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {

int NormalSign(int s) { return s == -1 ? -1 : 1; }

// A turn a (radians) brought into (0, 2π]; a whole number of turns is a full turn.
double SpanInTurn(double a) {
  // fmod keeps the sign of a, so -90° becomes 270°, and 0 becomes a full turn.
  double r = std::fmod(a, kTwoPi);
  if (r <= 0) r += kTwoPi;
  return r;
}

double AngleOf(const CVec2d& v) { return std::atan2(v.y, v.x); }

// The member of {t + k·period} nearest to target.
double NearestRepresentative(double t, double period, double target) {
  // With t 2, period 10 and target 26, round(2.4) = 2 periods are added, giving 22.
  if (!(period > 0) || !std::isfinite(period)) return t;
  return t + period * std::round((target - t) / period);
}
}  // namespace

CArc2d::CArc2d(const CVec2d& centre, const CVec2d& start, const CVec2d& end, int clockSign) {
  Set(centre, start, end, clockSign);
}

CArc2d::CArc2d(const CVec2d& start, const CVec2d& end, double radius, ArcType type) {
  const CVec2d chord = end - start;
  const double half = 0.5 * chord.Length();
  if (!(half > 0) || !std::isfinite(half) || !std::isfinite(radius)) {
    m_centre = start;
    m_radius = 0;
    return;
  }
  // A radius too short for the chord is raised to half of it, and a negative one counts by its
  // size. The rise is the centre's distance from the chord: chord 6 and radius 5 give 4.
  const double r = std::max(std::fabs(radius), half);
  const double rise = std::sqrt(std::max(0.0, r * r - half * half));
  const CVec2d left = chord.Perp() / (2 * half);
  const bool ccw = type == ArcCCW || type == MajorArcCCW;
  const bool major = type == MajorArcCCW || type == MajorArcCW;
  // A counter-clockwise minor arc has its centre on the left of the chord.
  const double side = (ccw != major) ? 1 : -1;
  m_centre = (start + end) * 0.5 + left * (side * rise);
  m_radius = r;
  m_sign = ccw ? 1 : -1;
  const double a0 = AngleOf(start - m_centre), a1 = AngleOf(end - m_centre);
  const double sweep = SpanInTurn(m_sign * (a1 - a0));
  m_range.lo = m_sign * a0 * r;
  m_range.hi = m_range.lo + sweep * r;
}

CArc2d::CArc2d(const CVec2d& centre, double radius, double startAngle, double endAngle, int clockSign)
    : m_centre(centre), m_radius(radius), m_sign(NormalSign(clockSign)) {
  // Turns beyond a circle are capped, while negative ones wrap: counter-clockwise from 270° to 90°
  // is -180°, which becomes 180°.
  const double turn = m_sign * (endAngle - startAngle);
  const double sweep = turn >= kTwoPi ? kTwoPi : SpanInTurn(turn);
  m_range.lo = m_sign * startAngle * radius;
  m_range.hi = m_range.lo + sweep * radius;
}

CArc2d::CArc2d(const CVec2d& p1, const CVec2d& p2, const CVec2d& p3) {
  const CVec2d a = p2 - p1, b = p3 - p1;
  const double d = 2 * a.Cross(b);
  const double scale = std::max(a.SqLength(), b.SqLength());
  // d grows with the square of the size, so the collinearity limit is relative to the squared
  // lengths and works at any scale.
  if (!(std::fabs(d) > 1e-14 * scale) || !std::isfinite(d)) {
    m_centre = p1;
    m_radius = 0;
    return;
  }
  // Circumcentre relative to p1.
  const CVec2d c(  (b.y * a.SqLength() - a.y * b.SqLength()) / d,
                 (a.x * b.SqLength() - b.x * a.SqLength()) / d);
  // A positive d means p1, p2, p3 turn left, hence counter-clockwise.
  Set(p1 + c, p1, p3, d > 0 ? 1 : -1);
}

void CArc2d::Set(const CVec2d& centre, const CVec2d& start, const CVec2d& end, int clockSign) {
  m_centre = centre;
  m_sign = NormalSign(clockSign);
  // The start alone sets the radius. The end contributes only its angle, so an end off the circle
  // is moved along its ray from the centre.
  m_radius = start.Distance(centre);
  const double a0 = AngleOf(start - centre), a1 = AngleOf(end - centre);
  double sweep = SpanInTurn(m_sign * (a1 - a0));
  // An end at the start's angle (within the distance tolerance, on either
  // side) closes the circle.
  if (std::min(sweep, kTwoPi - sweep) * m_radius < g_DistEpsilon) sweep = kTwoPi;
  m_range.lo = m_sign * a0 * m_radius;
  m_range.hi = m_range.lo + sweep * m_radius;
}

// Keeps the start point and the length but sweeps the other way: 0° to 90° becomes 0° to -90°.
// Negating lo together with the sign leaves the start angle as it was.
void CArc2d::SetClockSign(int clockSign) {
  const int sign = NormalSign(clockSign);
  if (sign == m_sign) return;
  const double span = m_range.Length();
  m_sign = sign;
  m_range.lo = -m_range.lo;
  m_range.hi = m_range.lo + span;
}

double CArc2d::SweepAngle() const { return m_range.Length() / m_radius; }

// An angle has many parameters, one circumference apart; the range decides which is taken.
double CArc2d::ParamAtAngle(double a) const {
  return NearestToRange(m_sign * a * m_radius, kTwoPi * m_radius, m_range);
}

CVec2d CArc2d::GetPoint(double t) const {
  const double a = AngleAt(t);
  return m_centre + CVec2d(std::cos(a), std::sin(a)) * m_radius;
}

CVec2d CArc2d::GetFirstDer(double t) const {
  const double a = AngleAt(t);
  // Unit length, because the parameter is arc length.
  return CVec2d(-std::sin(a), std::cos(a)) * double(m_sign);
}

CVec2d CArc2d::GetSecondDer(double t) const {
  const double a = AngleAt(t);
  // The sign is squared away, so the vector points to the centre for both directions.
  return CVec2d(-std::cos(a), -std::sin(a)) / m_radius;
}

double CArc2d::GetNearestT(const CVec2d& p, double) const {
  const CVec2d d = p - m_centre;
  // Every point of the circle is nearest to its centre: take the start.
  if (!(d.SqLength() > 0)) return StartT();
  return ParamAtAngle(AngleOf(d));
}

double CArc2d::Length(double t1, double t2) const { return std::fabs(t2 - t1); }

CBox2d CArc2d::Box() const {
  CBox2d box;
  box.Extend(StartPoint());
  box.Extend(EndPoint());
  static const CVec2d axes[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  // Besides the ends, only the circle's four axis points can be extreme. A half circle from 0° to
  // 180° with radius 1 adds (0,1) but not (0,-1).
  for (int k = 0; k < 4; ++k) {
    const double t = ParamAtAngle(AngleOf(axes[k]));
    if (m_range.Contains(t)) box.Extend(m_centre + axes[k] * m_radius);
  }
  return box;
}

bool CArc2d::Extend() {
  if (!IsValid()) return false;
  // The start point stays and becomes the seam of the full circle.
  m_range.hi = m_range.lo + kTwoPi * m_radius;
  return true;
}

bool CArc2d::Offset(double d) {
  // The left of a counter-clockwise arc faces the centre: radius 5 offset by 2 gives 3, and 7 when
  // clockwise.
  const double radius = m_radius - m_sign * d;
  if (!std::isfinite(radius) || radius < g_DistEpsilon) return false;
  // The centre and the angles stay; parameters scale with the radius.
  const double k = radius / m_radius;
  m_range = {m_range.lo * k, m_range.hi * k};
  m_radius = radius;
  return true;
}

// Unlike SetClockSign this keeps the same points: the one at t is afterwards at -t, and start and
// end swap.
void CArc2d::Reverse() {
  m_sign = -m_sign;
  m_range = {-m_range.hi, -m_range.lo};
}

// The new values are computed and checked before a member is written, so a refusal leaves the arc
// unchanged. A mirroring map flips the turning sign.
bool CArc2d::Transform(const CMatrix4<double>& m) {
  const CPlanarMap map(m);
  double scale = 0;
  if (!map.IsSimilarity(&scale)) return false;
  const CVec2d centre = map.Point(m_centre);
  const CVec2d start = map.Point(StartPoint());
  if (!centre.IsFinite() || !start.IsFinite()) return false;
  const int sign = map.Determinant() < 0 ? -m_sign : m_sign;
  const double radius = m_radius * scale;
  const double span = m_range.Length() * scale;
  // atan2 yields angles within half a turn of zero, so a start at 270° comes back as -90° and has
  // to be moved by a period.
  double lo = sign * AngleOf(start - centre) * radius;
  // Keep parameters where they were when the angle allows it (a translation
  // leaves them unchanged).
  lo = NearestRepresentative(lo, kTwoPi * radius, (sign == m_sign ? 1 : -1) * scale * m_range.lo);
  m_centre = centre;
  m_radius = radius;
  m_sign = sign;
  m_range = {lo, lo + span};
  return true;
}

// Half the integral of x dy − y dx, the arc's share of an enclosed area, positive for
// counter-clockwise. For a full circle the sine and cosine differences vanish and πr² remains.
double CArc2d::AreaTerm() const {
  const double a0 = StartAngle(), a1 = EndAngle(), r = m_radius;
  const CVec2d& c = m_centre;
  return 0.5 * (r * c.x * (std::sin(a1) - std::sin(a0)) - r * c.y * (std::cos(a1) - std::cos(a0)) + r * r * (a1 - a0));
}

CVec2d CArc2d::CentroidTerm() const {
  const double a0 = StartAngle(), a1 = EndAngle(), r = m_radius, da = a1 - a0;
  const CVec2d& c = m_centre;
  // These are the integrals over the sweep of cos, sin, cos², sin² and sin·cos, in terms of which
  // the sums below are written.
  const double ic = std::sin(a1) - std::sin(a0);
  const double is = std::cos(a0) - std::cos(a1);
  const double s2 = 0.25 * (std::sin(2 * a1) - std::sin(2 * a0));
  const double icc = 0.5 * da + s2, iss = 0.5 * da - s2;
  const double isc = 0.5 * (std::sin(a1) * std::sin(a1) - std::sin(a0) * std::sin(a0));
  // ∫(x dy − y dx)·(x, y) with x dy − y dx = (r·cx·cos + r·cy·sin + r²) da.
  const double x = r * c.x * c.x * ic + r * c.x * c.y * is + r * r * c.x * da + r * r * c.x * icc + r * r * c.y * isc +
                   r * r * r * ic;
  const double y = r * c.x * c.y * ic + r * c.y * c.y * is + r * r * c.y * da + r * r * c.x * isc + r * r * c.y * iss +
                   r * r * r * is;
  // A triangle from the origin has half the cross product as area and its centroid two thirds out,
  // hence 1/3. The sum over a loop still has to be divided by the area.
  return CVec2d(x, y) / 3.0;
}

// The small slack lets a full circle pass despite rounding in its range.
bool CArc2d::IsValid() const {
  const double span = m_range.Length();
  return m_centre.IsFinite() && std::isfinite(m_radius) && m_radius >= g_DistEpsilon && (m_sign == 1 || m_sign == -1) &&
         std::isfinite(m_range.lo) && std::isfinite(m_range.hi) && span > 0 &&
         span <= kTwoPi * m_radius * (1 + 1e-12) + 1e-12;
}

bool CArc2d::AcceptsRange(const CInterval<double>& range) const {
  // Only the length is limited, not the position, so a range may run across the seam.
  return range.Length() <= kTwoPi * m_radius * (1 + 1e-12) + 1e-12;
}

}  // namespace kora
