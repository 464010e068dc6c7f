/*
 * Finds where a curve meets a plane from the signed distance of curve points to that plane.
 * Straight lines are solved directly from their end distances; other curves are sampled, then
 * refined by bisection between samples on opposite sides. Hits go through one helper that keeps
 * points and parameters in step.
 */
#include "kora/body/CurvSurfIntersector.h"

#include <cmath>

#include "kora/curves/Curve3d.h"
#include "kora/curves/Line3d.h"
#include "kora/curves/Plane.h"

namespace kora {

double CCurvSurfIntersector::SetDistEpsilon(double epsilon) {
  const double previous = m_epsilon;
  if (epsilon > 0 && std::isfinite(epsilon)) m_epsilon = epsilon;
  return previous;
}

CCurvSurfIntersector::Result CCurvSurfIntersector::Intersect(const CCurve3d* curve, const CPlane& plane,
                                                             std::vector<CVec3d>& points,
                                                             std::vector<double>* params) const {
  if (!curve || !curve->IsValid() || !plane.IsValid()) return kNone;
  const double t0 = curve->StartT(), t1 = curve->EndT();
  if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 >= t0)) return kNone;
  auto distance = [&](double t) { return plane.SignedDistance(curve->GetPoint(t)); };
  auto add = [&](double t) {
    points.push_back(curve->GetPoint(t));
    if (params) params->push_back(t);
  };
  const double d0 = distance(t0), d1 = distance(t1);
  if (!std::isfinite(d0) || !std::isfinite(d1)) return kNone;

  if (dynamic_cast<const CLine3d*>(curve)) {
    if (std::fabs(d0) <= m_epsilon && std::fabs(d1) <= m_epsilon) {
      add(t0);
      add(t1);
      return kInPlane;
    }
    if (std::fabs(d0) <= m_epsilon) {
      add(t0);
      return kPoints;
    }
    if (std::fabs(d1) <= m_epsilon) {
      add(t1);
      return kPoints;
    }
    if ((d0 > 0) == (d1 > 0)) return kNone;
    // The distance changes linearly along a line, so the zero follows by proportion: distances 3
    // and -1 over parameters 0 to 4 give 4 * 3 / 4 = 3. The signs differ here, so the divisor
    // cannot be zero.
    add(t0 + (t1 - t0) * d0 / (d0 - d1));
    return kPoints;
  }

  const int n = 256;
  std::vector<double> ts(n + 1), ds(n + 1);
  bool allOn = true;
  for (int i = 0; i <= n; ++i) {
    ts[i] = t0 + (t1 - t0) * i / n;
    ds[i] = distance(ts[i]);
    // Nothing has been appended yet, so a bad sample leaves the caller's vectors untouched.
    if (!std::isfinite(ds[i])) return kNone;
    allOn = allOn && std::fabs(ds[i]) <= m_epsilon;
  }
  if (allOn) {
    add(t0);
    add(t1);
    return kInPlane;
  }
  // The vector may already hold points from earlier calls, so the result is judged by growth, not
  // by size.
  const size_t before = points.size();
  for (int i = 0; i <= n; ++i) {
    const bool on = std::fabs(ds[i]) <= m_epsilon;
    // A run of samples on the plane counts once, at its smallest distance.
    if (on) {
      const bool prevOn = i > 0 && std::fabs(ds[i - 1]) <= m_epsilon;
      const bool nextOn = i < n && std::fabs(ds[i + 1]) <= m_epsilon;
      // The comparison is loose backwards and strict forwards, so of two equal neighbours the
      // earlier is kept.
      if (prevOn && std::fabs(ds[i - 1]) <= std::fabs(ds[i])) continue;
      if (nextOn && std::fabs(ds[i + 1]) < std::fabs(ds[i])) continue;
      add(ts[i]);
      continue;
    }
    // A neighbour on the plane reports itself in its own turn; bisecting towards it would report
    // the same meeting twice.
    if (i == n || std::fabs(ds[i + 1]) <= m_epsilon || (ds[i] > 0) == (ds[i + 1] > 0)) continue;
    double lo = ts[i], hi = ts[i + 1], dlo = ds[i];
    for (int k = 0; k < 100 && hi - lo > 1e-15 * (1 + std::fabs(lo)); ++k) {
      const double mid = 0.5 * (lo + hi), dm = distance(mid);
      // lo stays on the side of the first sample and hi on the other, so the crossing remains
      // between them.
      if ((dm > 0) == (dlo > 0)) {
        lo = mid;
        dlo = dm;
      } else {
        hi = mid;
      }
    }
    add(0.5 * (lo + hi));
  }
  return points.size() > before ? kPoints : kNone;
}

}  // namespace kora
