#include "kora/predicates/CurveCrossing.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/NearestPoint.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"

namespace kora {

namespace {

double AngleOf(const CVec2d& v) { return std::atan2(v.y, v.x); }
bool InRange(const CCurve2d& c, double t) { return t >= c.StartT() && t <= c.EndT(); }
double Clamp(const CCurve2d& c, double t) { return std::min(std::max(t, c.StartT()), c.EndT()); }

bool Parallel(const CCurve2d& a, double ta, const CCurve2d& b, double tb) {
  const CVec2d u = a.GetFirstDer(ta), v = b.GetFirstDer(tb);
  const double cross = u.Cross(v);
  return cross * cross <= g_AngleEpsilon * g_AngleEpsilon * u.SqLength() * v.SqLength();
}

bool Within(const CVec2d& p, const CVec2d& q, double tol) { return p.SqDistance(q) <= tol * tol; }

// The kind's number first: comparing type_info objects that differ may
// compare their names.
bool IsLine(const CCurve2d& c) { return c.Type() == CCurve2d::kLine && typeid(c) == typeid(CLine2d); }
bool IsArc(const CCurve2d& c) { return c.Type() == CCurve2d::kArc && typeid(c) == typeid(CArc2d); }

// Whether p may lie within tol of the curve: near the carrier of a line or
// an arc, inside the box of any other kind. Cheaper than the nearest point.
bool MayBeNear(const CCurve2d& c, const CBox2d& box, const CVec2d& p, double tol) {
  if (IsLine(c)) {
    const auto& line = static_cast<const CLine2d&>(c);
    return std::fabs(line.Dir().Cross(p - line.Pos())) <= tol;
  }
  if (IsArc(c)) {
    const auto& arc = static_cast<const CArc2d&>(c);
    return std::fabs(std::sqrt(p.SqDistance(arc.Center())) - arc.Radius()) <= tol;
  }
  return box.Contains(p, tol);
}

// Gathers the contacts of one call, keeping one contact per meeting place.
class Collector {
 public:
  // The boxes serve only curves that are neither lines nor arcs.
  Collector(const CCurve2d& a, const CCurve2d& b, const CBox2d& boxA, const CBox2d& boxB, double tol,
            std::vector<CCurveContact>& out)
      : m_a(a), m_b(b), m_boxA(boxA), m_boxB(boxB), m_tol(tol), m_out(out), m_first(out.size()) {}

  // stretch: also merge with a contact to which a runs within the tolerance
  // of b (a near miss at an end next to a shallow crossing).
  void Point(const CVec2d& p, double ta, double tb, bool tangent, bool stretch) {
    if (Covered(p, ta, stretch)) return;
    CCurveContact c;
    c.point = p;
    c.ta = ta;
    c.tb = tb;
    c.tangent = tangent;
    m_out.push_back(c);
  }

  void Overlap(double ta0, double tb0, double ta1, double tb1) {
    if (ta1 < ta0) {
      std::swap(ta0, ta1);
      std::swap(tb0, tb1);
    }
    // Only a piece already found makes this one redundant: compared by
    // parameter, since on a closed curve both ends of a piece may be one
    // point (a whole circle, or a stretch up to the seam).
    for (size_t i = m_first; i < m_out.size(); ++i)
      if (m_out[i].overlap && ta0 >= m_out[i].ta - m_tol && ta1 <= m_out[i].taEnd + m_tol) return;
    const CVec2d p0 = m_a.GetPoint(ta0), p1 = m_a.GetPoint(ta1);
    // Points found before at or within the piece are part of it.
    m_out.erase(std::remove_if(m_out.begin() + m_first, m_out.end(),
                               [&](const CCurveContact& c) {
                                 return !c.overlap && ((c.ta >= ta0 && c.ta <= ta1) || Within(c.point, p0, m_tol) ||
                                                       Within(c.point, p1, m_tol));
                               }),
                m_out.end());
    CCurveContact c;
    c.point = p0;
    c.ta = ta0;
    c.tb = tb0;
    c.overlap = c.tangent = true;
    c.endPoint = p1;
    c.taEnd = ta1;
    c.tbEnd = tb1;
    m_out.push_back(c);
  }

  // Ends of either curve that lie within the tolerance of the other.
  void Ends() {
    for (int side = 0; side < 2; ++side) {
      const CCurve2d& x = side == 0 ? m_a : m_b;
      const CCurve2d& y = side == 0 ? m_b : m_a;
      const CBox2d& yBox = side == 0 ? m_boxB : m_boxA;
      for (double tx : {x.StartT(), x.EndT()}) {
        const CVec2d e = x.GetPoint(tx);
        double ty = 0;
        if (!MayBeNear(y, yBox, e, m_tol) || !Within(NearestPointInRange(y, e, ty), e, m_tol)) continue;
        const double ta = side == 0 ? tx : ty, tb = side == 0 ? ty : tx;
        Point(e, ta, tb, Parallel(m_a, ta, m_b, tb), true);
      }
    }
  }

  bool InOverlap(double ta) const {
    for (size_t i = m_first; i < m_out.size(); ++i)
      if (m_out[i].overlap && ta >= m_out[i].ta && ta <= m_out[i].taEnd) return true;
    return false;
  }

  int Finish() {
    std::sort(m_out.begin() + m_first, m_out.end(),
              [](const CCurveContact& l, const CCurveContact& r) { return l.ta < r.ta; });
    return static_cast<int>(m_out.size() - m_first);
  }

 private:
  bool Covered(const CVec2d& p, double ta, bool stretch) const {
    for (size_t i = m_first; i < m_out.size(); ++i) {
      const CCurveContact& c = m_out[i];
      if (Within(c.point, p, m_tol)) return true;
      if (c.overlap && (Within(c.endPoint, p, m_tol) || (ta >= c.ta && ta <= c.taEnd))) return true;
      if (stretch && !c.overlap) {
        double t = 0;
        const CVec2d m = m_a.GetPoint(0.5 * (ta + c.ta));
        if (Within(NearestPointInRange(m_b, m, t), m, m_tol)) return true;
      }
    }
    return false;
  }

  const CCurve2d& m_a;
  const CCurve2d& m_b;
  CBox2d m_boxA;
  CBox2d m_boxB;
  double m_tol;
  std::vector<CCurveContact>& m_out;
  size_t m_first;
};

void LineArc(const CLine2d& line, const CArc2d& arc, double tol, bool lineFirst, Collector& k) {
  const CVec2d w = arc.Center() - line.Pos();
  const double foot = w.Dot(line.Dir()), h = std::fabs(line.Dir().Cross(w)), r = arc.Radius();
  const double gap = h - r;
  if (gap > tol) return;
  const auto add = [&](double tl, bool tangent) {
    if (!InRange(line, tl)) return;
    const CVec2d p = line.GetPoint(tl);
    const double tc = arc.GetNearestT(p);
    if (!InRange(arc, tc)) return;
    if (lineFirst)
      k.Point(p, tl, tc, tangent, false);
    else
      k.Point(p, tc, tl, tangent, false);
  };
  if (gap >= -tol) {
    add(foot, true);
  } else {
    const double half = std::sqrt((r - h) * (r + h));
    add(foot - half, false);
    add(foot + half, false);
  }
  k.Ends();
}

void CoCircular(const CArc2d& a, const CArc2d& b, double tol, Collector& k) {
  const double r = a.Radius(), period = kTwoPi * r, la = a.Range().Length(), lb = b.Range().Length();
  // b as an interval of lengths along a, measured from a's start.
  double s0 = std::fmod(a.ClockSign() * (AngleOf(b.StartPoint() - a.Center()) - a.StartAngle()), kTwoPi);
  if (s0 < 0) s0 += kTwoPi;
  // b starting at a's start angle is one turn, not a sliver before the seam.
  if ((kTwoPi - s0) * r <= tol) s0 = 0;
  s0 *= r;
  const bool same = a.ClockSign() == b.ClockSign();
  const double lo0 = same ? s0 : s0 - lb;
  for (int turn = -1; turn <= 1; ++turn) {
    const double blo = lo0 + turn * period, bhi = blo + lb;
    const double lo = std::max(0.0, blo), hi = std::min(la, bhi);
    // Length along a to parameter on b.
    const auto onB = [&](double x) { return Clamp(b, b.StartT() + (same ? x - blo : bhi - x)); };
    if (hi - lo > tol) {
      k.Overlap(a.StartT() + lo, onB(lo), a.StartT() + hi, onB(hi));
    } else if (hi - lo >= -tol) {
      const double x = std::min(std::max(0.5 * (lo + hi), 0.0), la);
      k.Point(a.GetPoint(a.StartT() + x), a.StartT() + x, onB(x), true, false);
    }
  }
  k.Ends();
}

void ArcArc(const CArc2d& a, const CArc2d& b, double tol, Collector& k) {
  const CVec2d d = b.Center() - a.Center();
  const double dist = std::sqrt(d.SqLength()), ra = a.Radius(), rb = b.Radius();
  if (dist + std::fabs(ra - rb) <= tol) return CoCircular(a, b, tol, k);
  const double outer = dist - (ra + rb), inner = std::fabs(ra - rb) - dist;
  if (outer > tol || inner > tol) return;
  // Measured from the smaller circle: along the larger one, the foot of the
  // common chord lies about its radius away, and the half-chord taken there
  // would cancel away every digit a huge radius leaves.
  const bool aSmall = ra <= rb;
  const CVec2d& c = aSmall ? a.Center() : b.Center();
  const CVec2d u = (aSmall ? d : -d) / dist;
  const double rs = aSmall ? ra : rb, rl = aSmall ? rb : ra;
  const auto add = [&](const CVec2d& p, bool tangent) {
    const double ta = a.GetNearestT(p), tb = b.GetNearestT(p);
    if (InRange(a, ta) && InRange(b, tb)) k.Point(p, ta, tb, tangent, false);
  };
  if (std::fabs(outer) <= tol) {
    add(c + u * rs, true);
  } else if (std::fabs(inner) <= tol) {
    add(c - u * rs, true);
  } else {
    const double x = ((dist - rl) * (dist + rl) + rs * rs) / (2 * dist);
    const double y = std::sqrt(std::max(0.0, (rs - x) * (rs + x)));
    const CVec2d m = c + u * x;
    add(m + u.Perp() * y, false);
    add(m - u.Perp() * y, false);
  }
  k.Ends();
}

// Least-squares Newton on |a(s) − b(t)|²: a crossing where the curves cross,
// the closest approach where they only come near.
void Refine(const CCurve2d& a, const CCurve2d& b, double& s, double& t) {
  for (int i = 0; i < 50; ++i) {
    const CVec2d f = a.GetPoint(s) - b.GetPoint(t), da = a.GetFirstDer(s), db = b.GetFirstDer(t);
    const double damp = 1e-14 * (da.Dot(da) + db.Dot(db));
    const double m11 = da.Dot(da) + damp, m12 = -da.Dot(db), m22 = db.Dot(db) + damp;
    const double g1 = da.Dot(f), g2 = -db.Dot(f);
    const double det = m11 * m22 - m12 * m12;
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return;
    const double ns = Clamp(a, s - (g1 * m22 - g2 * m12) / det);
    const double nt = Clamp(b, t - (m11 * g2 - m12 * g1) / det);
    const bool still = std::fabs(ns - s) <= 1e-15 * (1 + std::fabs(s)) && std::fabs(nt - t) <= 1e-15 * (1 + std::fabs(t));
    s = ns;
    t = nt;
    if (still) return;
  }
}

// Whether a stays within tol of b between two of its parameters.
bool RunsAlong(const CCurve2d& a, const CCurve2d& b, double s0, double s1, double tol) {
  for (int i = 1; i < 8; ++i) {
    const CVec2d p = a.GetPoint(s0 + (s1 - s0) * i / 8);
    double t = 0;
    if (NearestPointInRange(b, p, t).Distance(p) > tol) return false;
  }
  return true;
}

void Numeric(const CCurve2d& a, const CCurve2d& b, double tol, Collector& k) {
  // A common piece starts and ends at ends of the curves.
  struct End {
    CVec2d p;
    double ta, tb;
  } ends[4];
  int n = 0;
  for (int side = 0; side < 2; ++side) {
    const CCurve2d& x = side == 0 ? a : b;
    const CCurve2d& y = side == 0 ? b : a;
    for (double tx : {x.StartT(), x.EndT()}) {
      const CVec2d e = x.GetPoint(tx);
      double ty = 0;
      if (NearestPointInRange(y, e, ty).Distance(e) <= tol) ends[n++] = {e, side == 0 ? tx : ty, side == 0 ? ty : tx};
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (ends[i].p.Distance(ends[j].p) > tol && RunsAlong(a, b, ends[i].ta, ends[j].ta, tol))
        k.Overlap(ends[i].ta, ends[i].tb, ends[j].ta, ends[j].tb);

  CRefPtr<CCurve2d> pa(a.Clone()), pb(b.Clone());
  const auto boxOf = [](CCurve2d& piece, const CInterval<double>& r) {
    piece.SetRange(r);
    return piece.Box();
  };
  const double leaf = std::max(tol, 1e-4 * std::max(a.Box().Diagonal(), b.Box().Diagonal()));
  std::vector<std::pair<CInterval<double>, CInterval<double>>> stack{{a.Range(), b.Range()}};
  for (int budget = 1 << 14; !stack.empty() && budget > 0; --budget) {
    const auto [ra, rb] = stack.back();
    stack.pop_back();
    const CBox2d ba = boxOf(*pa, ra), bb = boxOf(*pb, rb);
    if (!ba.Intersects(bb, tol)) continue;
    const double da = ba.Diagonal(), db = bb.Diagonal();
    if (std::max(da, db) <= leaf) {
      double s = ra.Middle(), t = rb.Middle();
      Refine(a, b, s, t);
      const CVec2d p = a.GetPoint(s);
      if (p.Distance(b.GetPoint(t)) <= tol && !k.InOverlap(s)) k.Point(p, s, t, Parallel(a, s, b, t), true);
      continue;
    }
    if (da >= db) {
      stack.push_back({{ra.lo, ra.Middle()}, rb});
      stack.push_back({{ra.Middle(), ra.hi}, rb});
    } else {
      stack.push_back({ra, {rb.lo, rb.Middle()}});
      stack.push_back({ra, {rb.Middle(), rb.hi}});
    }
  }
  k.Ends();
}

// Whether segment and circle may come within tol: not when the segment
// passes farther off than that, nor when it lies that far inside.
bool LineMayMeetCircle(const CLine2d& line, const CArc2d& arc, double tol) {
  const CVec2d& c = arc.Center();
  const double r = arc.Radius();
  const double t = std::min(std::max((c - line.Pos()).Dot(line.Dir()), line.StartT()), line.EndT());
  if (line.GetPoint(t).SqDistance(c) > (r + tol) * (r + tol)) return false;
  const double inner = std::max(r - tol, 0.0);
  return !(line.StartPoint().SqDistance(c) < inner * inner && line.EndPoint().SqDistance(c) < inner * inner);
}

bool CirclesMayMeet(const CArc2d& a, const CArc2d& b, double tol) {
  const double d = std::sqrt(a.Center().SqDistance(b.Center()));
  return d <= a.Radius() + b.Radius() + tol && d >= std::fabs(a.Radius() - b.Radius()) - tol;
}

}  // namespace

int FindCurveContacts(const CCurve2d& a, const CCurve2d& b, double tolerance, std::vector<CCurveContact>& contacts) {
  if (!a.IsValid() || !b.IsValid() || !std::isfinite(tolerance)) return 0;
  const double tol = std::max(tolerance, 0.0);
  // The exact classes take the closed forms, with tests cheaper than their
  // boxes to turn pairs away; anything else, derived classes included, goes
  // through the curve interface.
  const bool lineA = IsLine(a), lineB = IsLine(b), arcA = IsArc(a), arcB = IsArc(b);
  const auto line = [](const CCurve2d& c) -> const CLine2d& { return static_cast<const CLine2d&>(c); };
  const auto arc = [](const CCurve2d& c) -> const CArc2d& { return static_cast<const CArc2d&>(c); };
  if (lineA && lineB) {
    CCurveContact c;
    if (!FindLinePairContact(line(a), line(b), tol, c)) return 0;
    contacts.push_back(c);
    return 1;
  }
  if ((lineA || arcA) && (lineB || arcB)) {
    Collector k(a, b, CBox2d(), CBox2d(), tol, contacts);
    if (lineA && arcB) {
      if (LineMayMeetCircle(line(a), arc(b), tol)) LineArc(line(a), arc(b), tol, true, k);
    } else if (arcA && lineB) {
      if (LineMayMeetCircle(line(b), arc(a), tol)) LineArc(line(b), arc(a), tol, false, k);
    } else if (CirclesMayMeet(arc(a), arc(b), tol)) {
      ArcArc(arc(a), arc(b), tol, k);
    }
    return k.Finish();
  }
  const CBox2d boxA = a.Box(), boxB = b.Box();
  if (!boxA.Intersects(boxB, tol)) return 0;
  Collector k(a, b, boxA, boxB, tol, contacts);
  Numeric(a, b, tol, k);
  return k.Finish();
}

}  // namespace kora
