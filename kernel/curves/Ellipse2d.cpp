#include "kora/curves/Ellipse2d.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/detail/NumericLength.h"
#include "kora/curves/detail/Periodic.h"
#include "kora/curves/detail/PlanarMap.h"
#include "kora/curves/detail/Quadrature.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {
// Samples of the eccentric angle that bracket the minima of the distance.
constexpr int kNearestSamples = 96;

// Derivative (halved) of the squared distance from the local point q to the
// ellipse point at eccentric angle θ, and its own derivative.
struct CDistanceSlope {
  double r1, r2, qx, qy;
  double Value(double c, double s) const { return (r2 * r2 - r1 * r1) * s * c + r1 * qx * s - r2 * qy * c; }
  double Slope(double c, double s) const { return (r2 * r2 - r1 * r1) * (c * c - s * s) + r1 * qx * c + r2 * qy * s; }
  double SqDistance(double c, double s) const {
    const double dx = r1 * c - qx, dy = r2 * s - qy;
    return dx * dx + dy * dy;
  }
};

// The root of the slope in [a, b] where it rises through zero: Newton steps
// kept inside the bracket, bisection otherwise.
double RefineMinimum(const CDistanceSlope& g, double a, double b) {
  double t = 0.5 * (a + b);
  for (int i = 0; i < 60 && b - a > 1e-15; ++i) {
    const double c = std::cos(t), s = std::sin(t);
    const double v = g.Value(c, s);
    if (v == 0) return t;
    (v < 0 ? a : b) = t;
    const double slope = g.Slope(c, s);
    double next = slope > 0 ? t - v / slope : 0.5 * (a + b);
    if (!(next > a && next < b)) next = 0.5 * (a + b);
    if (std::fabs(next - t) < 1e-14) return next;
    t = next;
  }
  return t;
}
}  // namespace

CEllipse2d::CEllipse2d(const CVec2d& centre, const CVec2d& axisDir, double r1, double r2, double angle0, double angle1)
    : m_centre(centre), m_axis(axisDir), m_r1(r1), m_r2(r2) {
  if (m_axis.Normalize() == 0) m_axis = {0, 0};
  const double turn = angle1 - angle0;
  double sweep = turn >= kTwoPi ? kTwoPi : std::fmod(turn, kTwoPi);
  if (sweep <= 0) sweep += kTwoPi;
  const double major = MajorRadius();
  m_range.lo = angle0 * major;
  m_range.hi = m_range.lo + sweep * major;
}

double CEllipse2d::ParamAtAngle(double a) const {
  const double major = MajorRadius();
  return NearestToRange(m_sign * a * major, kTwoPi * major, m_range);
}

CVec2d CEllipse2d::GetPoint(double t) const {
  const double a = AngleAt(t);
  return m_centre + m_axis * (m_r1 * std::cos(a)) + m_axis.Perp() * (m_r2 * std::sin(a));
}

CVec2d CEllipse2d::GetFirstDer(double t) const {
  const double a = AngleAt(t), k = m_sign / MajorRadius();
  return (m_axis * (-m_r1 * std::sin(a)) + m_axis.Perp() * (m_r2 * std::cos(a))) * k;
}

CVec2d CEllipse2d::GetSecondDer(double t) const {
  const double a = AngleAt(t), k = 1 / (MajorRadius() * MajorRadius());
  return (m_axis * (m_r1 * std::cos(a)) + m_axis.Perp() * (m_r2 * std::sin(a))) * -k;
}

double CEllipse2d::GetNearestT(const CVec2d& p, double) const {
  const CVec2d d = p - m_centre;
  const CDistanceSlope g{m_r1, m_r2, d.Dot(m_axis), d.Dot(m_axis.Perp())};
  if (!std::isfinite(g.qx) || !std::isfinite(g.qy)) return StartT();
  // Walk the full ellipse by rotating (cos, sin), bracketing every rise of
  // the slope through zero; each is a local minimum of the distance.
  const double h = kTwoPi / kNearestSamples, ch = std::cos(h), sh = std::sin(h);
  double c = 1, s = 0, prev = g.Value(c, s);
  double bestAngle = 0, best = g.SqDistance(c, s);
  for (int i = 1; i <= kNearestSamples; ++i) {
    const double nc = c * ch - s * sh, ns = s * ch + c * sh;
    c = nc;
    s = ns;
    const double v = g.Value(c, s);
    const double sampleDistance = g.SqDistance(c, s);
    if (sampleDistance < best) {
      best = sampleDistance;
      bestAngle = i * h;
    }
    if (prev < 0 && v >= 0) {
      const double a = RefineMinimum(g, (i - 1) * h, i * h);
      const double dist = g.SqDistance(std::cos(a), std::sin(a));
      if (dist < best) {
        best = dist;
        bestAngle = a;
      }
    }
    prev = v;
  }
  return ParamAtAngle(bestAngle);
}

double CEllipse2d::FullLength() const {
  const auto speed = [this](double t) { return GetFirstDer(t).Length(); };
  return quadrature::Integrate(speed, 0, kTwoPi * MajorRadius(), 1e-12, 4);
}

double CEllipse2d::Length(double t1, double t2) const {
  if (t2 < t1) std::swap(t1, t2);
  if (!(t2 > t1)) return 0;
  const auto speed = [this](double t) { return GetFirstDer(t).Length(); };
  // Whole turns count by the full length; the rest integrates in quarter turns.
  const double period = kTwoPi * MajorRadius();
  const double turns = std::floor((t2 - t1) / period);
  if (!std::isfinite(turns)) return turns;
  const double rest = t2 - turns * period;
  const int panels = static_cast<int>(std::ceil(4 * (rest - t1) / period));
  const double partial = quadrature::Integrate(speed, t1, rest, 1e-12, std::min(std::max(panels, 1), 4));
  return turns > 0 ? turns * FullLength() + partial : partial;
}

double CEllipse2d::ParamAtLength(double length) const {
  // Whole turns are taken off first, so the search covers less than one.
  const double full = FullLength();
  const double turns = std::floor(length / full);
  if (!std::isfinite(turns)) return NAN;
  return SolveParamAtLength(*this, length - turns * full) + turns * kTwoPi * MajorRadius();
}

CBox2d CEllipse2d::Box() const {
  CBox2d box;
  box.Extend(StartPoint());
  box.Extend(EndPoint());
  const CVec2d& a = m_axis;
  // Eccentric angles where x, then y, is extreme; each with its opposite.
  const double extremes[2] = {std::atan2(-a.y * m_r2, a.x * m_r1), std::atan2(a.x * m_r2, a.y * m_r1)};
  for (double e : extremes)
    for (double angle : {e, e + kPi}) {
      const double t = ParamAtAngle(angle);
      if (m_range.Contains(t)) box.Extend(GetPoint(t));
    }
  return box;
}

bool CEllipse2d::Extend() {
  if (!IsValid()) return false;
  m_range.hi = m_range.lo + kTwoPi * MajorRadius();
  return true;
}

void CEllipse2d::SetClockSign(int clockSign) {
  const int sign = clockSign == -1 ? -1 : 1;
  if (sign == m_sign) return;
  const double span = m_range.Length();
  m_sign = sign;
  m_range.lo = -m_range.lo;
  m_range.hi = m_range.lo + span;
}

void CEllipse2d::Reverse() {
  m_sign = -m_sign;
  m_range = {-m_range.hi, -m_range.lo};
}

bool CEllipse2d::Transform(const CMatrix4<double>& m) {
  const CPlanarMap map(m);
  if (!map.IsRegular()) return false;
  // Images of the two semi-axes are conjugate semi-diameters u1, u2; the
  // new axes are where |u1·cos θ + u2·sin θ| is extreme, at θ = θ* and a
  // quarter turn on. A similarity keeps the axes (θ* = 0).
  const CVec2d u1 = map.Vector(m_axis) * m_r1, u2 = map.Vector(m_axis.Perp()) * m_r2;
  double scale = 0;
  const double shift =
      map.IsSimilarity(&scale) ? 0 : 0.5 * std::atan2(2 * u1.Dot(u2), u1.SqLength() - u2.SqLength());
  const double cs = std::cos(shift), sn = std::sin(shift);
  CVec2d axis1 = u1 * cs + u2 * sn, axis2 = u2 * cs - u1 * sn;
  const double r1 = axis1.Normalize(), r2 = axis2.Normalize();
  const CVec2d centre = map.Point(m_centre);
  if (!(r1 > 0) || !(r2 > 0) || !centre.IsFinite()) return false;
  // On the image the eccentric angle is θ − θ*, or its negative when the
  // second axis lands clockwise of the first (a reflection).
  const int flip = axis1.Cross(axis2) > 0 ? 1 : -1;
  const double major = MajorRadius(), newMajor = std::max(r1, r2);
  const double angle0 = AngleAt(StartT()), sweep = m_range.Length() / major;
  m_centre = centre;
  m_axis = axis1;
  m_r1 = r1;
  m_r2 = r2;
  // Parameter: s'·θ'·M' with s' = flip·s and θ' = flip·(θ − θ*).
  m_range.lo = m_sign * (angle0 - shift) * newMajor;
  m_range.hi = m_range.lo + sweep * newMajor;
  m_sign *= flip;
  return true;
}

double CEllipse2d::AreaTerm() const {
  // With P = C + A·cos θ + B·sin θ: P × dP = (−(C×A)·sin θ + (C×B)·cos θ + A×B) dθ.
  const CVec2d a = m_axis * m_r1, b = m_axis.Perp() * m_r2;
  const double a0 = AngleAt(StartT()), a1 = AngleAt(EndT());
  return 0.5 * (m_centre.Cross(a) * (std::cos(a1) - std::cos(a0)) + m_centre.Cross(b) * (std::sin(a1) - std::sin(a0)) +
                a.Cross(b) * (a1 - a0));
}

bool CEllipse2d::IsValid() const {
  const double span = m_range.Length();
  return m_centre.IsFinite() && m_axis.IsFinite() && std::fabs(m_axis.SqLength() - 1) < 1e-12 && std::isfinite(m_r1) &&
         std::isfinite(m_r2) && m_r1 >= g_DistEpsilon && m_r2 >= g_DistEpsilon && std::isfinite(m_range.lo) &&
         std::isfinite(m_range.hi) && span > 0 && span <= kTwoPi * MajorRadius() * (1 + 1e-12) + 1e-12;
}

bool CEllipse2d::AcceptsRange(const CInterval<double>& range) const {
  return range.Length() <= kTwoPi * MajorRadius() * (1 + 1e-12) + 1e-12;
}

}  // namespace kora
