#include "kora/topology/detail/RegionChecks.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "kora/curves/Line2d.h"
#include "kora/predicates/BoxSweep.h"
#include "kora/predicates/CurveCrossing.h"
#include "kora/predicates/NearestPoint.h"
#include "kora/values/Tolerance.h"

namespace kora {

namespace {

struct Item {
  const CCurve2d* curve;
  int chain;
  int pos;  // among the sound curves of its chain
  int count;
  bool closed;
  bool line;
  int Next() const { return pos + 1 < count ? pos + 1 : (closed ? 0 : -1); }
};

// Whether x stays within tol of y from parameter t0 to t1 of x: a tangent
// meeting of neighbours that the tolerance draws out along the curves.
bool RunsAlong(const CCurve2d& x, const CCurve2d& y, double t0, double t1, double tol) {
  for (int i = 1; i <= 3; ++i) {
    const CVec2d p = x.GetPoint(t0 + (t1 - t0) * i / 4);
    double t = 0;
    if (NearestPointInRange(y, p, t).SqDistance(p) > tol * tol) return false;
  }
  return true;
}

// Whether a contact of neighbours x and y is their meeting at a shared
// vertex: x's end (xEnd) or x's start.
bool AtVertex(const CCurveContact& c, const CCurve2d& x, const CCurve2d& y, bool xEnd, double tol) {
  const CVec2d v = xEnd ? x.EndPoint() : x.StartPoint();
  if (c.point.SqDistance(v) <= 4 * tol * tol) return true;
  return c.tangent && RunsAlong(x, y, c.ta, xEnd ? x.EndT() : x.StartT(), tol);
}

// Distance from p to a line segment.
double SqDistanceToLine(const CLine2d& line, const CVec2d& p) {
  const double t = std::min(std::max((p - line.Pos()).Dot(line.Dir()), line.StartT()), line.EndT());
  return line.GetPoint(t).SqDistance(p);
}

// Two lines leaving one vertex meet again only if one runs back along the
// other: then the far end of one lies on the other.
bool LinesRunBack(const CLine2d& x, const CLine2d& y, bool yFollows, double tol) {
  const CVec2d farX = yFollows ? x.StartPoint() : x.EndPoint();
  const CVec2d farY = yFollows ? y.EndPoint() : y.StartPoint();
  return SqDistanceToLine(y, farX) <= tol * tol || SqDistanceToLine(x, farY) <= tol * tol;
}

// Whether both ends of b lie beyond tol on one side of a's carrier, where
// the lines cannot meet.
bool LinesApart(const CLine2d& a, const CLine2d& b, double tol) {
  const double d0 = a.Dir().Cross(b.StartPoint() - a.Pos()), d1 = a.Dir().Cross(b.EndPoint() - a.Pos());
  return (d0 > tol && d1 > tol) || (d0 < -tol && d1 < -tol);
}

}  // namespace

bool IsSoundCurve(const CCurve2d* c, CBox2d* box) {
  if (!c || !c->IsValid()) return false;
  const CBox2d b = c->Box();
  if (box) *box = b;
  return b.min.IsFinite() && b.max.IsFinite() && c->Length() > g_DistEpsilon;
}

bool HasSoundCurves(const CCoedgeList& chain) {
  for (int i = 0; i < chain.CoedgeCount(); ++i)
    if (!IsSoundCurve(chain.GetCurve(i))) return false;
  return true;
}

bool HasSelfContact(const CCoedgeList* const* chains, int count, double tol) {
  int total = 0;
  for (int k = 0; k < count; ++k) total += chains[k]->CoedgeCount();
  std::vector<Item> items;
  std::vector<CBox2d> boxes;
  items.reserve(total);
  boxes.reserve(total);
  for (int k = 0; k < count; ++k) {
    const size_t first = items.size();
    const bool closed = chains[k]->IsClosed();
    for (int i = 0; i < chains[k]->CoedgeCount(); ++i) {
      const CCurve2d* c = chains[k]->GetCurve(i);
      CBox2d box;
      if (!IsSoundCurve(c, &box)) continue;
      items.push_back({c, k, static_cast<int>(items.size() - first), 0, closed, typeid(*c) == typeid(CLine2d)});
      box.Inflate(0.5 * tol);
      boxes.push_back(box);
    }
    for (size_t i = first; i < items.size(); ++i) items[i].count = static_cast<int>(items.size() - first);
  }

  std::vector<CCurveContact> contacts;
  bool found = false;
  SweepOverlappingBoxesInBands(boxes, [&](int i, int j) {
    const Item& x = items[i];
    const Item& y = items[j];
    const bool sameChain = x.chain == y.chain;
    const bool yFollows = sameChain && x.Next() == y.pos;
    const bool xFollows = sameChain && y.Next() == x.pos;
    if (x.line && y.line) {
      const CLine2d& a = static_cast<const CLine2d&>(*x.curve);
      const CLine2d& b = static_cast<const CLine2d&>(*y.curve);
      if (yFollows != xFollows) {
        found = LinesRunBack(a, b, yFollows, tol);
        return !found;
      }
      if (LinesApart(a, b, tol) || LinesApart(b, a, tol)) return true;
    }
    contacts.clear();
    if (FindCurveContacts(*x.curve, *y.curve, tol, contacts) == 0) return true;
    for (const CCurveContact& c : contacts) {
      const bool allowed = !c.overlap && ((yFollows && AtVertex(c, *x.curve, *y.curve, true, tol)) ||
                                          (xFollows && AtVertex(c, *x.curve, *y.curve, false, tol)));
      if (!allowed) {
        found = true;
        return false;
      }
    }
    return true;
  });
  return found;
}

}  // namespace kora
