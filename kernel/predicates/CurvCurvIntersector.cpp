#include "kora/predicates/CurvCurvIntersector.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "kora/core/RefPtr.h"
#include "kora/core/detail/ReportError.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"

namespace kora {

namespace {

CCurvCurvInt* NewRecord(const CCurveContact& c) {
  auto* r = new CCurvCurvInt;
  r->overlap = c.overlap;
  r->tangent = c.tangent;
  r->first = {c.ta, c.point, c.tb};
  if (c.overlap) {
    r->second = {c.taEnd, c.endPoint, c.tbEnd};
    r->rangeA = {c.ta, c.taEnd};
    // Sorted for b alone: with tb 5 and tbEnd 2 the interval is [2, 5], while first.paramB stays 5
    // and still shows that b runs against a.
    r->rangeB = {std::min(c.tb, c.tbEnd), std::max(c.tb, c.tbEnd)};
  }
  return r;
}

bool Usable(const CCurve2d* c) { return c && c->IsValid(); }

// A curve prolonged for IntersectEx. Lines and arcs are copied by value so
// that their path allocates nothing; other kinds are cloned.
class Prolonged {
 public:
  // Until it is prolonged, a curve that is neither line nor arc is read through the caller's
  // pointer, so it must outlive this object. For lines and arcs m_curve points into the object
  // itself, so a copied Prolonged would still refer to its source.
  explicit Prolonged(const CCurve2d& c) : m_curve(&c) {
    if (const auto* line = dynamic_cast<const CLine2d*>(&c)) {
      m_line = *line;
      m_curve = &m_line;
      m_isLine = true;
    } else if (const auto* arc = dynamic_cast<const CArc2d*>(&c)) {
      m_arc = *arc;
      m_curve = &m_arc;
      m_isArc = true;
    }
  }

  const CCurve2d& Curve() const { return *m_curve; }
  bool IsLine() const { return m_isLine; }
  CLine2d& Line() { return m_line; }

  // Circles and ellipses become whole; splines grow at both ends by reach,
  // or by less where a zero of the weight function is in the way.
  void ProlongClosedOrSpline(double reach) {
    if (m_isLine) return;
    if (m_isArc) {
      m_arc.Extend();
      return;
    }
    m_clone = m_curve->Clone();
    if (!m_clone->Extend()) {
      // Each end is tried on its own, so a blocked start does not hold back the end. The step
      // shrinks by four from reach to about 0.004 reach, five tries, and the first success ends
      // them.
      for (bool atStart : {true, false})
        for (double d = reach; d > 1e-3 * reach; d *= 0.25)
          if (m_clone->Extend(d, atStart)) break;
    }
    m_curve = m_clone.get();
  }

  // A line takes in the parameters of its carrier that cover box, and t.
  void Cover(const CBox2d& box, double margin) {
    // The parameter varies linearly across the plane, so its extremes over a box fall on corners.
    // Starting from the present range means the line can only grow.
    const CVec2d corners[4] = {box.min, box.max, {box.min.x, box.max.y}, {box.max.x, box.min.y}};
    CInterval<double> range = m_line.Range();
    for (const CVec2d& p : corners) range.Extend(m_line.GetNearestT(p));
    m_line.SetRange({range.lo - margin, range.hi + margin});
  }
  void Take(double t, double margin) {
    if (!std::isfinite(t)) return;
    m_line.SetRange({std::min(m_line.StartT(), t - margin), std::max(m_line.EndT(), t + margin)});
  }

 private:
  const CCurve2d* m_curve;
  CLine2d m_line;
  CArc2d m_arc;
  CRefPtr<CCurve2d> m_clone;
  bool m_isLine = false;
  bool m_isArc = false;
};

}  // namespace

double CCurvCurvIntersector::SetDistEpsilon(double distEpsilon) {
  const double previous = m_tolerance;
  if (distEpsilon >= 0 && std::isfinite(distEpsilon)) m_tolerance = distEpsilon;
  return previous;
}

CCurvCurvInt* CCurvCurvIntersector::BuildList(const CCurve2d& a, const CCurve2d& b) {
  m_contacts.clear();
  FindCurveContacts(a, b, m_tolerance, m_contacts);
  CCurvCurvInt* head = nullptr;
  // tail is the address of the link to fill next, which appends without a walk and keeps the order
  // of the contacts.
  CCurvCurvInt** tail = &head;
  for (const CCurveContact& c : m_contacts) {
    *tail = NewRecord(c);
    tail = &(*tail)->next;
  }
  return head;
}

int CCurvCurvIntersector::Intersect(const CCurve2d* a, const CCurve2d* b, CCurvCurvInt** list) {
  if (!list) return Failed("CCurvCurvIntersector::Intersect", "null result list", 0);
  *list = nullptr;
  if (!a || !b) return Failed("CCurvCurvIntersector::Intersect", "null curve", 0);
  // Two kernel lines skip the contact gatherer: they meet once at most.
  if (a->Type() == CCurve2d::kLine && b->Type() == CCurve2d::kLine && typeid(*a) == typeid(CLine2d) &&
      typeid(*b) == typeid(CLine2d)) {
    if (!a->IsValid() || !b->IsValid()) return 0;
    CCurveContact contact;
    if (!FindLineContact(static_cast<const CLine2d&>(*a), static_cast<const CLine2d&>(*b), m_tolerance, contact))
      return 0;
    *list = NewRecord(contact);
    return 1;
  }
  *list = BuildList(*a, *b);
  // Valid only after BuildList has refilled m_contacts; the line route above leaves the buffer
  // untouched.
  return static_cast<int>(m_contacts.size());
}

int CCurvCurvIntersector::IntersectEx(const CCurve2d* a, const CCurve2d* b, bool extendA, bool extendB,
                                      std::vector<CurvCurvIntExPoint>& points) {
  points.clear();
  if (!a || !b) return Failed("CCurvCurvIntersector::IntersectEx", "null curve", kCurvCurvIntExNone);
  if (!Usable(a) || !Usable(b)) return kCurvCurvIntExNone;
  Prolonged pa(*a), pb(*b);
  CBox2d both = a->Box();
  both.Extend(b->Box());
  const double reach = both.Width() + both.Height();
  if (!std::isfinite(reach)) return kCurvCurvIntExNone;
  if (extendA) pa.ProlongClosedOrSpline(reach);
  if (extendB) pb.ProlongClosedOrSpline(reach);
  // A prolonged line reaches over everything the other curve may occupy,
  // and to the crossing of two carriers wherever that lies.
  const double margin = 2 * m_tolerance + 1e-9 * (1 + reach);
  Prolonged* sides[2] = {&pa, &pb};
  const bool extend[2] = {extendA, extendB};
  if (pa.IsLine() && pb.IsLine() && (extendA || extendB)) {
    const CLine2d &x = pa.Line(), &y = pb.Line();
    const double cross = x.Dir().Cross(y.Dir());
    if (std::fabs(cross) > std::sin(g_ParallelEpsilon)) {
      const CVec2d w = y.Pos() - x.Pos();
      // Solves x.Pos + tx·x.Dir = y.Pos + ty·y.Dir. With x from (0, 0) along (1, 0) and y from (3,
      // −2) along (0, 1), cross is 1, w is (3, −2), tx is 3 and ty is 2: both reach (3, 0).
      const double tx = w.Cross(y.Dir()) / cross, ty = w.Cross(x.Dir()) / cross;
      if (extendA) pa.Take(tx, margin);
      if (extendB) pb.Take(ty, margin);
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (!extend[i] || !sides[i]->IsLine()) continue;
    CBox2d box = both;
    // Read after the other side was prolonged, so a full circle counts with its whole box, not
    // just the original arc's.
    box.Extend(sides[1 - i]->Curve().Box());
    sides[i]->Cover(box, margin);
  }

  m_contacts.clear();
  FindCurveContacts(pa.Curve(), pb.Curve(), m_tolerance, m_contacts);
  bool overlap = false;
  for (const CCurveContact& c : m_contacts) {
    points.push_back({c.ta, c.point, c.tb});
    if (c.overlap) {
      points.push_back({c.taEnd, c.endPoint, c.tbEnd});
      overlap = true;
    }
  }
  if (overlap) return kCurvCurvIntExOverlap;
  return points.empty() ? kCurvCurvIntExNone : kCurvCurvIntExPoints;
}

void CCurvCurvIntersector::ClearCurvCurvInt(CCurvCurvInt*& list) {
  while (list) {
    // The link has to be read before the record that holds it is deleted.
    CCurvCurvInt* next = list->next;
    delete list;
    list = next;
  }
}

}  // namespace kora
