/*
 * Evaluates, measures and searches a planar rational B-spline. Point and derivative queries go
 * through Evaluate, which gets the span and basis values from Basis and divides weighted point
 * sums by the weight sum. Length, Box and GetNearestT build on those queries and work through
 * ForEachPiece one knot interval at a time, since the curve is sure to be smooth only between
 * knots. The constructor runs Validate once and keeps the answer in m_valid; the knot lookups rely
 * on it, so it must be tested before SpanOf, Basis or WeightAt is reached.
 */
#include "kora/curves/NurbsCurve2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "kora/curves/detail/NumericLength.h"
#include "kora/curves/detail/PlanarMap.h"
#include "kora/curves/detail/Quadrature.h"

namespace kora {

namespace {
// A span of degree p has p + 1 nonzero basis functions, so 17 at the highest degree. The fixed
// stack arrays in Basis rely on Validate refusing higher degrees.
constexpr int kMax = CNurbsCurve2d::kMaxDegree + 1;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

CNurbsCurve2d::CNurbsCurve2d(int degree, std::vector<double> knots, std::vector<double> weights,
                             std::vector<CVec2d> controlPoints)
    : m_degree(degree), m_knots(std::move(knots)), m_weights(std::move(weights)), m_points(std::move(controlPoints)) {
  m_valid = Validate();
  // Indexing the knots is in bounds only after Validate has checked their count, so an invalid
  // curve keeps the default range.
  if (m_valid) m_range = {m_knots[m_degree], m_knots[m_points.size()]};
}

bool CNurbsCurve2d::Validate() const {
  const int p = m_degree;
  if (p < 1 || p > kMaxDegree) return false;
  const size_t n = m_points.size();
  // A cubic with 4 points, for example, needs exactly 8 knots and 4 weights.
  if (n < size_t(p) + 1 || m_knots.size() != n + p + 1 || m_weights.size() != n) return false;
  for (size_t i = 0; i < m_knots.size(); ++i)
    if (!std::isfinite(m_knots[i]) || (i > 0 && m_knots[i] < m_knots[i - 1])) return false;
  // A domain of positive width guarantees at least one non-empty span, which is what ends the
  // loops in SpanOf.
  if (!(m_knots[n] > m_knots[p])) return false;
  for (size_t i = 0; i < n; ++i)
    if (!(m_weights[i] > 0) || !std::isfinite(m_weights[i]) || !m_points[i].IsFinite()) return false;
  return true;
}

int CNurbsCurve2d::SpanOf(double t) const {
  const int p = m_degree, n = static_cast<int>(m_points.size());
  const auto first = m_knots.begin();
  // The search covers knots p to n - 1 only, so k lies between p - 1 and n - 1. With degree 2 and
  // knots 0 0 0 1 2 2 2, t = 1 gives span 3, t = 2 also gives 3, and t = -1 gives 1, which is
  // raised to 2 below.
  int k = static_cast<int>(std::upper_bound(first + p, first + n, t) - first) - 1;
  // Before the domain the first span, after it the last: their polynomials go on.
  if (k < p) {
    k = p;
    while (m_knots[k] == m_knots[k + 1]) ++k;
  }
  while (m_knots[k] == m_knots[k + 1]) --k;
  return k;
}

int CNurbsCurve2d::Basis(double t, int order, double (*ders)[kMax]) const {
  const int p = m_degree, span = SpanOf(t);
  const double* U = m_knots.data();
  // Basis functions and their derivatives on the span (the triangular
  // scheme also evaluates the span's polynomial outside its knots).
  double ndu[kMax][kMax], left[kMax], right[kMax], a[2][kMax];
  // On and above the diagonal ndu holds basis values, column j for degree j; below it are the knot
  // differences that the derivative pass divides by.
  ndu[0][0] = 1;
  for (int j = 1; j <= p; ++j) {
    left[j] = t - U[span + 1 - j];
    right[j] = U[span + j] - t;
    double saved = 0;
    for (int r = 0; r < j; ++r) {
      // Here t cancels, leaving U[span + r + 1] - U[span + 1 - j + r]. That interval contains the
      // chosen span, which is why SpanOf must not return an empty one.
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  const int nd = std::min(order, p);
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  for (int r = 0; r <= p; ++r) {
    // The two rows of a take turns: the coefficients of order k are built from those of order k -
    // 1, then the rows swap.
    int s1 = 0, s2 = 1;
    a[0][0] = 1;
    for (int k = 1; k <= nd; ++k) {
      double d = 0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      // These bounds keep the differences to entries that exist in the triangle; the first and
      // last coefficients are handled apart, before and after the loop.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The loop above leaves out the factor p(p - 1)...; for a cubic it is 3 for the first derivative
  // and 6 for the second.
  double factor = p;
  for (int k = 1; k <= nd; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= factor;
    factor *= p - k;
  }
  // Basis derivatives above the degree vanish, but the curve's need not: a degree 1 spline with
  // unequal weights still has a second derivative from the quotient rule.
  for (int k = nd + 1; k <= order; ++k)
    for (int j = 0; j <= p; ++j) ders[k][j] = 0;
  return span;
}

void CNurbsCurve2d::Evaluate(double t, int order, CVec2d* out) const {
  if (!m_valid || !std::isfinite(t)) {
    for (int k = 0; k <= order; ++k) out[k] = {kNaN, kNaN};
    return;
  }
  const int p = m_degree;
  // Three rows limit order to 2.
  double ders[3][kMax];
  const int span = Basis(t, order, ders);
  // Homogeneous sums, then the quotient rule.
  CVec2d A[3];
  double W[3] = {0, 0, 0};
  for (int k = 0; k <= order; ++k)
    for (int j = 0; j <= p; ++j) {
      const int i = span - p + j;
      const double b = ders[k][j] * m_weights[i];
      A[k] += m_points[i] * b;
      W[k] += b;
    }
  // Each line uses the results before it: from A = C·W follow C' = (A' - C·W') / W and C'' = (A''
  // - 2·C'·W' - C·W'') / W.
  out[0] = A[0] / W[0];
  if (order >= 1) out[1] = (A[1] - out[0] * W[1]) / W[0];
  if (order >= 2) out[2] = (A[2] - out[1] * (2 * W[1]) - out[0] * W[2]) / W[0];
}

double CNurbsCurve2d::WeightAt(double t) const {
  double ders[3][kMax];
  const int span = Basis(t, 0, ders);
  double w = 0;
  for (int j = 0; j <= m_degree; ++j) w += ders[0][j] * m_weights[span - m_degree + j];
  return w;
}

bool CNurbsCurve2d::AcceptsRange(const CInterval<double>& range) const {
  if (!m_valid) return true;
  // Inside the domain the weight sum is positive; beyond it the end span's
  // polynomial may reach zero, a pole the curve must not run through.
  const double domain[2] = {m_knots[m_degree], m_knots[m_points.size()]};
  // A part is empty when the range does not pass that end. For domain [0, 1] and range [-0.5, 1]
  // the parts are [-0.5, 0] and [1, 1], and the second is skipped.
  const double outside[2][2] = {{range.lo, std::min(range.hi, domain[0])}, {std::max(range.lo, domain[1]), range.hi}};
  const int samples = 16 * (m_degree + 1);
  for (const auto& part : outside) {
    if (!(part[1] > part[0])) continue;
    for (int i = 0; i <= samples; ++i)
      if (!(WeightAt(part[0] + (part[1] - part[0]) * i / samples) > 0)) return false;
  }
  return true;
}

CVec2d CNurbsCurve2d::GetPoint(double t) const {
  CVec2d d[1];
  Evaluate(t, 0, d);
  return d[0];
}

CVec2d CNurbsCurve2d::GetFirstDer(double t) const {
  CVec2d d[2];
  Evaluate(t, 1, d);
  return d[1];
}

CVec2d CNurbsCurve2d::GetSecondDer(double t) const {
  CVec2d d[3];
  Evaluate(t, 2, d);
  return d[2];
}

// Repeated knots yield no empty pieces between them, and the last piece is passed on even when lo
// equals hi. With knots 0 0 0 1 2 3, the interval [0.5, 2.5] gives [0.5, 1], [1, 2] and [2, 2.5].
template <class F>
void CNurbsCurve2d::ForEachPiece(double lo, double hi, const F& piece) const {
  double from = lo;
  const auto firstAfter = std::upper_bound(m_knots.begin(), m_knots.end(), lo);
  for (auto it = firstAfter; it != m_knots.end() && *it < hi; ++it) {
    if (*it <= from) continue;
    piece(from, *it);
    from = *it;
  }
  piece(from, hi);
}

double CNurbsCurve2d::Length(double t1, double t2) const {
  if (t2 < t1) std::swap(t1, t2);
  // An invalid curve gives NaN, while an empty or unbounded interval gives 0.
  if (!m_valid || !(t2 > t1) || !std::isfinite(t2 - t1)) return !m_valid ? kNaN : 0;
  const auto speed = [this](double t) { return GetFirstDer(t).Length(); };
  double sum = 0;
  // Quadrature converges fast only on smooth integrands, so no piece may straddle a knot.
  ForEachPiece(t1, t2, [&](double a, double b) { sum += quadrature::Integrate(speed, a, b, 1e-12, 2); });
  return sum;
}

// Reads only the control points, so the current range has no influence on the result.
double CNurbsCurve2d::ApprLength() const {
  double sum = 0;
  for (size_t i = 1; i < m_points.size(); ++i) sum += m_points[i].Distance(m_points[i - 1]);
  return sum;
}

double CNurbsCurve2d::PoleBeyond(bool atStart) const {
  const double lo = m_knots[m_degree], hi = m_knots[m_points.size()];
  const double from = atStart ? lo : hi, dir = atStart ? -1 : 1;
  // Equal weights: the weight sum is that weight everywhere.
  if (std::all_of(m_weights.begin(), m_weights.end(), [this](double w) { return w == m_weights.front(); }))
    return dir * HUGE_VAL;
  // Steps growing by a quarter each reach far beyond any practical prolongation.
  double step = (hi - lo) / (16 * (m_degree + 1)), prev = from;
  for (int i = 0; i < 400; ++i, step *= 1.25) {
    const double t = prev + dir * step;
    // Written as a negation so that a NaN weight also counts as a pole.
    if (!(WeightAt(t) > 0)) {
      double inside = prev, outside = t;
      for (int k = 0; k < 100; ++k) {
        const double mid = 0.5 * (inside + outside);
        (WeightAt(mid) > 0 ? inside : outside) = mid;
      }
      // This is the side where the weight is no longer positive, so callers must treat it as an
      // exclusive limit. Degree 1 with weights 1 and 2 on [0, 1] has the weight 1 + t: the result
      // is about -1 before the start and infinity after the end.
      return outside;
    }
    prev = t;
  }
  return dir * HUGE_VAL;
}

double CNurbsCurve2d::ParamAtLength(double length) const {
  if (!m_valid) return kNaN;
  return SolveParamAtLength(*this, length, PoleBeyond(true), PoleBeyond(false));
}

double CNurbsCurve2d::GetNearestT(const CVec2d& p, double) const {
  if (!m_valid || !p.IsFinite()) return StartT();
  const int samples = 2 * m_degree + 4;
  // Both ends are measured before any piece, so the box test below has a distance to compare with
  // from the outset.
  double bestT = StartT(), best = GetPoint(StartT()).SqDistance(p);
  // Slope of the halved squared distance at t and its derivative; t is
  // taken as a candidate on the way.
  const auto slope = [&](double t, double* deriv) {
    CVec2d d[3];
    Evaluate(t, 2, d);
    const CVec2d off = d[0] - p;
    const double dist = off.SqLength();
    if (dist < best) {
      best = dist;
      bestT = t;
    }
    *deriv = d[1].SqLength() + off.Dot(d[2]);
    return off.Dot(d[1]);
  };
  const double endDistance = EndPoint().SqDistance(p);
  if (endDistance < best) {
    best = endDistance;
    bestT = EndT();
  }
  const double domainLo = m_knots[m_degree], domainHi = m_knots[m_points.size()];
  ForEachPiece(StartT(), EndT(), [&](double a, double b) {
    // Within the domain a span lies in the box of its control points: skip
    // it when that box is farther than the best point so far.
    if (a >= domainLo && b <= domainHi) {
      // The midpoint identifies the span without ambiguity, as a and b may themselves be knots.
      const int span = SpanOf(0.5 * (a + b));
      CBox2d hull;
      for (int i = span - m_degree; i <= span; ++i) hull.Extend(m_points[i]);
      // The gap per axis is 0 inside the box: for x from 0 to 4 and p.x = 6 it is max(-6, 0, 2) =
      // 2.
      const double dx = std::max({hull.min.x - p.x, 0.0, p.x - hull.max.x});
      const double dy = std::max({hull.min.y - p.y, 0.0, p.y - hull.max.y});
      if (dx * dx + dy * dy > best) return;
    }
    double deriv = 0;
    double prevT = a, prev = slope(a, &deriv);
    for (int i = 1; i <= samples; ++i) {
      const double t = i == samples ? b : a + (b - a) * i / samples;
      const double v = slope(t, &deriv);
      // A slope turning from negative to non-negative means the distance stops falling. Other
      // turns are maxima, and the samples themselves already count as candidates.
      if (prev < 0 && v >= 0) {
        // A local minimum in [prevT, t]: Newton kept inside the bracket.
        double lo = prevT, hi = t, u = 0.5 * (lo + hi);
        for (int k = 0; k < 60; ++k) {
          const double g = slope(u, &deriv);
          if (g == 0) break;
          (g < 0 ? lo : hi) = u;
          // Newton is used only where the slope rises; elsewhere its step would head for a
          // maximum.
          double next = deriv > 0 ? u - g / deriv : 0.5 * (lo + hi);
          if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
          if (std::fabs(next - u) <= 1e-15 * (1 + std::fabs(u))) break;
          u = next;
        }
      }
      prevT = t;
      prev = v;
    }
  });
  return bestT;
}

CBox2d CNurbsCurve2d::Box() const {
  CBox2d box;
  if (!m_valid) return box;
  box.Extend(StartPoint());
  box.Extend(EndPoint());
  const int samples = 2 * m_degree + 4;
  ForEachPiece(StartT(), EndT(), [&](double a, double b) {
    CVec2d prev = GetFirstDer(a);
    for (int i = 1; i <= samples; ++i) {
      const double t = i == samples ? b : a + (b - a) * i / samples;
      const CVec2d d = GetFirstDer(t);
      box.Extend(GetPoint(t));
      for (int axis = 0; axis < 2; ++axis) {
        // Zero counts as non-negative, so a derivative going from -1 to 0 is still refined.
        if ((prev[axis] < 0) == (d[axis] < 0)) continue;
        // The coordinate is extreme where its derivative changes sign.
        double lo = a + (b - a) * (i - 1) / samples, hi = t;
        // The direction of the change tells which half holds the root. Going from 2 to -1, a
        // midpoint derivative of 1 moves lo up.
        const bool rising = d[axis] >= 0;
        for (int k = 0; k < 60; ++k) {
          const double mid = 0.5 * (lo + hi);
          ((GetFirstDer(mid)[axis] >= 0) == rising ? hi : lo) = mid;
        }
        box.Extend(GetPoint(0.5 * (lo + hi)));
      }
      prev = d;
    }
  });
  return box;
}

bool CNurbsCurve2d::DoubleExtend() {
  // Read once before extending, so both ends ask for the same length although the first call may
  // change the range. The test below also stops a NaN length.
  const double length = Length();
  if (!(length > 0)) return false;
  return Extend(length, true) && Extend(length, false);
}

void CNurbsCurve2d::Reverse() {
  std::reverse(m_knots.begin(), m_knots.end());
  // Negating after the reversal keeps the knots non-decreasing, so the curve stays valid: 0 0 1 3
  // 3 becomes -3 -3 -1 0 0, and the range [0, 3] becomes [-3, 0]. The point once at t is now at
  // -t.
  for (double& k : m_knots) k = -k;
  std::reverse(m_weights.begin(), m_weights.end());
  std::reverse(m_points.begin(), m_points.end());
  m_range = {-m_range.hi, -m_range.lo};
}

bool CNurbsCurve2d::Transform(const CMatrix4<double>& m) {
  const CPlanarMap map(m);
  if (!map.IsRegular()) return false;
  // An affine map of a rational spline needs only its control points mapped; knots, weights and
  // range stay. The images are collected apart so that a failure leaves the curve unchanged.
  std::vector<CVec2d> points(m_points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = map.Point(m_points[i]);
    if (!points[i].IsFinite()) return false;
  }
  m_points = std::move(points);
  return true;
}

}  // namespace kora
