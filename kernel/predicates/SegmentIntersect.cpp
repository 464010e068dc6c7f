#include "kora/predicates/SegmentIntersect.h"

#include <algorithm>
#include <cmath>

#include "kora/values/Tolerance.h"

namespace kora {

namespace detail {

namespace {

double Clamp01(double f) { return std::min(std::max(f, 0.0), 1.0); }

// Fraction along p0→p1 (of squared length pp) of the point nearest q.
double NearestFraction(const CVec2d& p0, const CVec2d& d, double dd, const CVec2d& q) {
  return dd > 0 ? Clamp01((q - p0).Dot(d) / dd) : 0.0;
}

}  // namespace

SegmentMeet IntersectSegmentsNear(const CVec2d& a0, const CVec2d& a1, const CVec2d& b0, const CVec2d& b1,
                                  double tolerance, CSegmentContact& out) {
  if (!a0.IsFinite() || !a1.IsFinite() || !b0.IsFinite() || !b1.IsFinite() || !std::isfinite(tolerance))
    return kSegmentsApart;
  // A negative tolerance asks for exact contact, as the inline path reads it.
  tolerance = std::max(tolerance, 0.0);
  const CVec2d r = a1 - a0, s = b1 - b0;
  const double rr = r.SqLength(), ss = s.SqLength(), tt = tolerance * tolerance;
  const double la = std::sqrt(rr), lb = std::sqrt(ss);
  if (!std::isfinite(rr) || !std::isfinite(ss)) return kSegmentsApart;
  const auto meet = [&](const CVec2d& p, double fa, double fb, bool tangent) {
    out.point = p;
    out.fa = fa;
    out.fb = fb;
    out.tangent = tangent;
    return kSegmentsMeet;
  };
  const bool parallelDirs = la > 0 && lb > 0 && std::fabs(r.Cross(s)) <= g_AngleEpsilon * la * lb;

  if (la > 0 && lb > 0) {
    // Collinear within the tolerance: both ends of the shorter near the longer's line.
    const bool aShorter = la <= lb;
    const CVec2d& p0 = aShorter ? a0 : b0;
    const CVec2d& p1 = aShorter ? a1 : b1;
    const CVec2d& q0 = aShorter ? b0 : a0;
    const CVec2d d = aShorter ? s : r;
    const double ld = aShorter ? lb : la;
    if (std::fabs(d.Cross(p0 - q0)) <= tolerance * ld && std::fabs(d.Cross(p1 - q0)) <= tolerance * ld) {
      // b's ends as lengths along a.
      const CVec2d u = r / la;
      const double t0 = (b0 - a0).Dot(u), t1 = (b1 - a0).Dot(u);
      const double lo = std::max(0.0, std::min(t0, t1)), hi = std::min(la, std::max(t0, t1));
      const auto fbAt = [&](const CVec2d& p) { return NearestFraction(b0, s, ss, p); };
      if (hi - lo > tolerance) {
        out.point = a0 + u * lo;
        out.fa = lo / la;
        out.fb = fbAt(out.point);
        out.endPoint = a0 + u * hi;
        out.faEnd = hi / la;
        out.fbEnd = fbAt(out.endPoint);
        out.tangent = true;
        return kSegmentsOverlap;
      }
      if (hi - lo < -tolerance) return kSegmentsApart;
      const double t = std::min(std::max(0.5 * (lo + hi), 0.0), la);
      const CVec2d p = a0 + u * t;
      return meet(p, t / la, fbAt(p), true);
    }
    // The exact crossing of the carriers, when they are not parallel.
    const double cross = r.Cross(s);
    if (std::fabs(cross) > std::sin(g_ParallelEpsilon) * la * lb) {
      const CVec2d w = b0 - a0;
      const double fa = w.Cross(s) / cross, fb = w.Cross(r) / cross;
      if (fa >= 0 && fa <= 1 && fb >= 0 && fb <= 1) return meet(a0 + r * fa, fa, fb, parallelDirs);
    }
  }
  // Otherwise the segments meet only where an end comes within the
  // tolerance of the other segment; the points of a near b form one piece,
  // so the first such end stands for it.
  for (int k = 0; k < 2; ++k) {
    const CVec2d& e = k == 0 ? a0 : a1;
    const double fb = NearestFraction(b0, s, ss, e);
    if ((b0 + s * fb).SqDistance(e) <= tt) return meet(e, k, fb, parallelDirs);
  }
  for (int k = 0; k < 2; ++k) {
    const CVec2d& e = k == 0 ? b0 : b1;
    const double fa = NearestFraction(a0, r, rr, e);
    if ((a0 + r * fa).SqDistance(e) <= tt) return meet(e, fa, k, parallelDirs);
  }
  return kSegmentsApart;
}

}  // namespace detail

}  // namespace kora
