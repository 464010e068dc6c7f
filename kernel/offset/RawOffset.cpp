#include "kora/offset/detail/RawOffset.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/offset/Offset.h"
#include "kora/values/Pi.h"

namespace kora {
namespace {

// A mitre longer than this many distances is cut square.
constexpr double kMitreLimit = 10;

enum class JoinKind {
  kMeet,    // the offset ends already meet
  kPoint,   // both prolonged or trimmed to one point
  kBridge,  // a line from one offset end to the other
  kBack,    // lines from one offset end to the old vertex and on to the other
  kSquare,  // both prolonged to a cut across the corner, and the cut
};

struct Join {
  JoinKind kind = JoinKind::kMeet;
  double tA = 0;  // kPoint, kSquare: the new end of the first curve
  double tB = 0;  // and the new start of the second
  CVec2d pa, pb;  // kSquare: the cut
};

struct Slot {
  CRefPtr<CCurve2d> curve;  // the offset, over the input's range
  CVec2d vertex;            // the input's end: the old vertex after this curve
  bool stop = false;        // no length of its own: the joins give it one
  bool alive = false;
  int prev = -1;
  int next = -1;
  double s = 0;  // range as joined
  double e = 0;
  Join join;  // with next
};

class Joiner {
 public:
  explicit Joiner(double tol) : m_tol(tol) { m_isect.SetDistEpsilon(tol); }

  Join Make(const Slot& a, const Slot& b, bool closed) {
    const CCurve2d& ca = *a.curve;
    const CCurve2d& cb = *b.curve;
    const CVec2d e = ca.EndPoint();
    const CVec2d s = cb.StartPoint();
    Join j;
    if (e.Distance(s) <= m_tol) return j;
    j.kind = JoinKind::kBridge;
    CVec2d x;
    if (!Nearest(ca, cb, (e + s) * 0.5, x)) return j;
    const double tA = ca.GetNearestT(x);
    const double tB = cb.GetNearestT(x);
    const Side sideA = a.stop ? kExtend : (tA >= ca.EndT() - m_tol ? kExtend : (tA > ca.StartT() + m_tol ? kTrim : kPast));
    const Side sideB = b.stop ? kExtend : (tB <= cb.StartT() + m_tol ? kExtend : (tB < cb.EndT() - m_tol ? kTrim : kPast));
    if (sideA == kPast || sideB == kPast) {
      if (closed) {
        j.kind = JoinKind::kBack;
        return j;
      }
    } else if (!FitsTurn(ca, ca.StartT(), tA) || !FitsTurn(cb, tB, cb.EndT())) {
      return j;
    } else if (((sideA == kExtend && !a.stop) || (sideB == kExtend && !b.stop)) &&
               x.Distance(a.vertex) > kMitreLimit * std::max(e.Distance(a.vertex), s.Distance(a.vertex))) {
      Square(a, b, j);
      return j;
    }
    j.kind = JoinKind::kPoint;
    j.tA = tA;
    j.tB = tB;
    return j;
  }

 private:
  enum Side { kExtend, kTrim, kPast };

  // The meeting of the prolonged carriers nearest to `near`.
  bool Nearest(const CCurve2d& a, const CCurve2d& b, const CVec2d& near, CVec2d& x) {
    if (m_isect.IntersectEx(&a, &b, true, true, m_points) != kCurvCurvIntExPoints) return false;
    double best = INFINITY;
    for (const CurvCurvIntExPoint& p : m_points) {
      const double dist = p.point.SqDistance(near);
      if (dist < best) {
        best = dist;
        x = p.point;
      }
    }
    return std::isfinite(best);
  }

  // Whether an arc can take the range [lo, hi] (no more than a full turn).
  bool FitsTurn(const CCurve2d& c, double lo, double hi) const {
    if (c.Type() != CCurve2d::kArc) return true;
    return hi - lo < kTwoPi * static_cast<const CArc2d&>(c).Radius() - m_tol;
  }

  // Cuts the corner square at the offset distance from the old vertex,
  // across the corner's bisector; leaves a bridge where the cut does not
  // prolong both curves.
  void Square(const Slot& a, const Slot& b, Join& j) {
    const CCurve2d& ca = *a.curve;
    const CCurve2d& cb = *b.curve;
    const CVec2d v = a.vertex;
    const CVec2d e = ca.EndPoint();
    const CVec2d s = cb.StartPoint();
    // Out of the corner: the tangent arriving less the one leaving.
    CVec2d dir = ca.EndVt() - cb.StartVt();
    if (dir.Normalize() <= 1e-12) dir = ca.EndVt();
    const double h = std::max(e.Distance(v), s.Distance(v));
    const CLine2d cut(v + dir * h, dir.Perp(), {-h, h});
    CVec2d pa, pb;
    if (!Nearest(ca, cut, e, pa) || !Nearest(cb, cut, s, pb)) return;
    const double tA = ca.GetNearestT(pa);
    const double tB = cb.GetNearestT(pb);
    if ((!a.stop && tA < ca.EndT() - m_tol) || (!b.stop && tB > cb.StartT() + m_tol)) return;
    if (!FitsTurn(ca, ca.StartT(), tA) || !FitsTurn(cb, tB, cb.EndT())) return;
    j = {JoinKind::kSquare, tA, tB, pa, pb};
  }

  double m_tol;
  CCurvCurvIntersector m_isect;
  std::vector<CurvCurvIntExPoint> m_points;
};

void AddLine(const CVec2d& p, const CVec2d& q, double tol, CRawOffset& out, int source = -1) {
  if (p.Distance(q) > tol) out.curves.push_back({new CLine2d(p, q), source});
}

// Ends that the joins leave apart (meetings within the tolerance, crossings
// of nearly tangent circles found less exactly than a point) get a line, so
// that the chain is connected within g_DistEpsilon.
void CloseGaps(bool closed, CRawOffset& out) {
  std::vector<CRawOffsetCurve> joined;
  const size_t n = out.curves.size();
  for (size_t k = 0; k < n; ++k) {
    joined.push_back(out.curves[k]);
    if (k + 1 == n && !closed) break;
    const CVec2d e = out.curves[k].curve->EndPoint();
    const CVec2d s = out.curves[(k + 1) % n].curve->StartPoint();
    if (e.Distance(s) > g_DistEpsilon) joined.push_back({new CLine2d(e, s), -1});
  }
  out.curves.swap(joined);
}

}  // namespace

bool BuildRawOffset(const CCoedgeList& chain, const double* distances, bool closed, double tol, CRawOffset& out) {
  out = {};
  const int n = chain.CoedgeCount();
  std::vector<Slot> slots(n);
  std::vector<int> order;
  for (int i = 0; i < n; ++i) {
    const CCurve2d* c = chain.GetCurve(i);
    if (!c || !std::isfinite(distances[i])) return false;
    const bool finite = c->StartPoint().IsFinite() && c->EndPoint().IsFinite();
    if (!c->IsValid()) {
      if (finite && c->Type() == CCurve2d::kLine) continue;  // two equal points
      return false;
    }
    if (!finite) return false;
    Slot& slot = slots[i];
    slot.vertex = c->EndPoint();
    slot.stop = c->Length() <= tol;
    if (slot.stop && c->Type() != CCurve2d::kLine) continue;
    CCurve2d* o = Curve2dOffsetWithoutSelfIntersect(c, distances[i]);
    if (!o) continue;  // collapsed
    slot.curve = o;
    slot.alive = true;
    slot.s = o->StartT();
    slot.e = o->EndT();
    order.push_back(i);
  }
  int alive = static_cast<int>(order.size());
  if (alive == 0) return true;
  for (int k = 0; k < alive; ++k) {
    slots[order[k]].prev = k > 0 ? order[k - 1] : (closed ? order[alive - 1] : -1);
    slots[order[k]].next = k + 1 < alive ? order[k + 1] : (closed ? order[0] : -1);
  }
  if (closed && alive == 1) {
    const Slot& only = slots[order[0]];
    if (!only.stop && only.curve->IsClosed()) out.curves.push_back({only.curve, order[0]});
    return true;
  }

  Joiner joiner(tol);
  auto join = [&](int i) {
    Slot& a = slots[i];
    Slot& b = slots[a.next];
    a.join = joiner.Make(a, b, closed);
    const bool moves = a.join.kind == JoinKind::kPoint || a.join.kind == JoinKind::kSquare;
    a.e = moves ? a.join.tA : a.curve->EndT();
    b.s = moves ? a.join.tB : b.curve->StartT();
  };
  for (int i : order)
    if (slots[i].next >= 0) join(i);

  // Curves that the joins reverse vanish; their neighbours are joined anew.
  std::vector<int> work(order.rbegin(), order.rend());
  while (!work.empty() && (!closed || alive > 2)) {
    const int i = work.back();
    work.pop_back();
    Slot& a = slots[i];
    if (!a.alive || a.stop || a.e - a.s > tol) continue;
    a.alive = false;
    --alive;
    const int p = a.prev, q = a.next;
    if (p >= 0) slots[p].next = q;
    if (q >= 0) slots[q].prev = p;
    if (p >= 0 && q >= 0) {
      join(p);
    } else if (p >= 0) {
      slots[p].e = slots[p].curve->EndT();
      slots[p].join = {};
    } else if (q >= 0) {
      slots[q].s = slots[q].curve->StartT();
    }
    if (p >= 0) work.push_back(p);
    if (q >= 0) work.push_back(q);
  }
  if (alive == 0 || (closed && alive < 2)) return true;
  if (closed && alive == 2) {
    // Two curves cannot close a loop once the joins reverse either.
    for (int i : order)
      if (slots[i].alive && !slots[i].stop && slots[i].e - slots[i].s <= tol) return true;
  }

  int first = -1;
  for (int i : order)
    if (slots[i].alive && (closed || slots[i].prev < 0)) {
      first = i;
      break;
    }
  int i = first;
  do {
    const Slot& a = slots[i];
    if (a.stop) {
      AddLine(a.curve->GetPoint(a.s), a.curve->GetPoint(a.e), tol, out, i);
    } else {
      CCurve2d* c = a.curve->Clone();
      c->SetRange({a.s, a.e});
      out.curves.push_back({c, i});
    }
    if (a.next >= 0) {
      const CVec2d e = a.curve->EndPoint();
      const CVec2d s = slots[a.next].curve->StartPoint();
      switch (a.join.kind) {
        case JoinKind::kBridge:
          AddLine(e, s, tol, out);
          break;
        case JoinKind::kBack:
          AddLine(e, a.vertex, tol, out);
          AddLine(a.vertex, s, tol, out);
          out.folds = true;
          break;
        case JoinKind::kSquare:
          AddLine(a.join.pa, a.join.pb, tol, out);
          break;
        case JoinKind::kMeet:
        case JoinKind::kPoint:
          break;
      }
    }
    i = a.next;
  } while (i >= 0 && i != first);
  CloseGaps(closed, out);
  return true;
}

}  // namespace kora
