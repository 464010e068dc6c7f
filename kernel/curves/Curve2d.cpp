/*
 * Gives planar curves their shared behaviour, built on the points, derivatives, lengths and
 * nearest parameters each kind supplies. Extending or cutting changes only the parameter range,
 * while moving and rotating become a matrix handed to Transform. SetRange asks AcceptsRange, where
 * a kind may set its own limit, before storing a range.
 */
#include "kora/curves/Curve2d.h"

#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/curves/detail/Quadrature.h"

namespace kora {

namespace {
bool IsFiniteRange(const CInterval<double>& r) { return std::isfinite(r.lo) && std::isfinite(r.hi) && r.lo <= r.hi; }
}  // namespace

bool CCurve2d::AcceptsRange(const CInterval<double>& range) const { return IsFiniteRange(range); }

bool CCurve2d::SetRange(const CInterval<double>& range) {
  // Order is tested here because an override may check only the span, as the ellipse's does, and a
  // reversed range has a negative span.
  if (!IsFiniteRange(range) || !AcceptsRange(range)) return false;
  m_range = range;
  return true;
}

double CCurve2d::GetCurvature(double t) const {
  const CVec2d d1 = GetFirstDer(t), d2 = GetSecondDer(t);
  const double speed = d1.Length();
  if (!(speed > 0)) return 0;
  return d1.Cross(d2) / (speed * speed * speed);
}

double CCurve2d::LengthAtPoint(const CVec2d& p) const {
  const double t = GetNearestT(p);
  const double length = Length(StartT(), t);
  // Length is never negative, so the sign is restored here: on a line over [0, 10], t = −3 gives
  // −3.
  return t < StartT() ? -length : length;
}

bool CCurve2d::GetPerpPt(const CVec2d& p, CVec2d& foot, double tolerance) const {
  if (!IsValid() || !p.IsFinite()) return false;
  if (Type() == kArc) {
    const double d = static_cast<const CArc2d*>(this)->Center().Distance(p);
    if (!(d > tolerance)) return false;
  }
  const CVec2d f = GetPoint(GetNearestT(p, tolerance));
  if (!f.IsFinite()) return false;
  foot = f;
  return true;
}

bool CCurve2d::Extend(double length, bool atStart, int mode) {
  (void)mode;
  if (!std::isfinite(length)) return false;
  // A negative length trims: −3 at the end of a line over [0, 10] leaves [0, 7]. Trimming past the
  // other end is refused by SetRange.
  const double t = atStart ? ParamAtLength(-length) : ParamAtLength(Length() + length);
  // A numeric kind that cannot reach the length (a pole of a rational
  // extension) fails rather than reporting a prolongation it did not make.
  if (length > 0 && !(atStart ? t < StartT() : t > EndT())) return false;
  return SetRange(atStart ? CInterval<double>{t, EndT()} : CInterval<double>{StartT(), t});
}

CCurve2d* CCurve2d::GenExtension(double length, bool atStart) const {
  if (!(length > 0) || !std::isfinite(length)) return nullptr;
  CCurve2d* piece = Clone();
  // Covers only the added stretch; the caller owns the piece.
  const CInterval<double> range =
      atStart ? CInterval<double>{ParamAtLength(-length), StartT()} : CInterval<double>{EndT(), ParamAtLength(Length() + length)};
  if (!piece->SetRange(range)) {
    delete piece;
    return nullptr;
  }
  return piece;
}

bool CCurve2d::Move(const CVec2d& d) { return Transform(CMatrix4<double>::Translation({d.x, d.y, 0})); }

bool CCurve2d::Rotate(const CVec2d& centre, double angle) {
  return Transform(CMatrix4<double>::Rotation({0, 0, 1}, {centre.x, centre.y, 0}, angle));
}

bool CCurve2d::CanSubdivide(double t) const {
  if (!std::isfinite(t) || !(t > StartT() && t < EndT())) return false;
  return Length(StartT(), t) > g_DistEpsilon && Length(t, EndT()) > g_DistEpsilon;
}

CCurve2d* CCurve2d::Subdivide(double t) {
  if (!CanSubdivide(t)) return nullptr;
  CCurve2d* after = Clone();
  // EndT() must be read before m_range.hi is cut, or the second part would be empty.
  after->m_range = {t, EndT()};
  m_range.hi = t;
  return after;
}

double CCurve2d::AreaTerm() const {
  const auto f = [this](double t) {
    const CVec2d p = GetPoint(t), d = GetFirstDer(t);
    return p.Cross(d);
  };
  return 0.5 * quadrature::Integrate(f, StartT(), EndT());
}

CVec2d CCurve2d::CentroidTerm() const {
  const auto fx = [this](double t) {
    const CVec2d p = GetPoint(t);
    return p.Cross(GetFirstDer(t)) * p.x;
  };
  const auto fy = [this](double t) {
    const CVec2d p = GetPoint(t);
    return p.Cross(GetFirstDer(t)) * p.y;
  };
  return CVec2d(quadrature::Integrate(fx, StartT(), EndT()), quadrature::Integrate(fy, StartT(), EndT())) / 3.0;
}

double CCurve2d::ParamTolerance(double t) const {
  const double speed = GetFirstDer(t).Length();
  // At speed 4 a parameter step covers four times its length, so the tolerance is g_DistEpsilon /
  // 4; a zero speed falls back to the plain value.
  return speed > 0 && std::isfinite(speed) ? g_DistEpsilon / speed : g_DistEpsilon;
}

}  // namespace kora
