/*
 * Cleans polygon loops in place, sorts them into outer loops and holes, splits self-crossing loops
 * and checks loop directions. Containment, where it matters, comes from one shared test, and
 * signed area or clock sign tells outer loops from holes. The grouping that builds polygons clones
 * loops by the index lists of the other overload. Splitting runs an arrangement through its stages
 * in a fixed order, each working on what the one before left.
 */
#include "kora/region/PolygonOperations.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/Line2d.h"
#include "kora/topology/Winding.h"
#include "kora/arrangement/Arrangement.h"
#include "kora/core/detail/ReportError.h"

namespace kora {

namespace {

// A point of a loop away from its vertices.
CVec2d PointOn(const CLoop& loop) {
  for (int i = 0; i < loop.CoedgeCount(); ++i)
    if (const CCurve2d* c = loop.GetCurve(i)) return c->GetPoint(0.5 * (c->StartT() + c->EndT()));
  return {0, 0};
}

// Tests a single point of inner once the boxes pass, so the answer speaks for the whole loop only
// when the two loops do not cross.
bool Holds(const CLoop& outer, const CLoop& inner, double tolerance) {
  const CBox2d ob = outer.Box(), ib = inner.Box();
  if (!ob.Contains(ib.min, tolerance) || !ob.Contains(ib.max, tolerance)) return false;
  return WindingNumber(outer, PointOn(inner), tolerance).number != 0;
}

}  // namespace

double CalLoopDistEpsilon(CPolygon* polygon, double tolerance) {
  double largest = 0;
  if (!polygon) return largest;
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    CLoop* loop = polygon->GetLoop(i);
    if (!loop) continue;
    // Runs backwards so that a deletion does not shift the indices still to visit; the count is
    // read again each time, which keeps the last curve.
    for (int j = loop->CoedgeCount() - 1; j >= 0 && loop->CoedgeCount() > 1; --j) {
      const CCurve2d* c = loop->GetCurve(j);
      // Negated so that a NaN length is dropped too.
      if (!c || !(c->Length() > tolerance)) loop->DeleteCoedge(j);
    }
    const int n = loop->CoedgeCount();
    for (int j = 0; j < n && n > 1; ++j) {
      CCoedge* a = loop->GetCoedge(j);
      CCoedge* b = loop->GetCoedge((j + 1) % n);
      const CVec2d end = a->GetCurve()->EndPoint(), start = b->GetCurve()->StartPoint();
      const double gap = end.Distance(start);
      // Gaps too wide to close count as well: with tolerance 0.01 and gaps 0.004 and 0.5, only the
      // first is closed and 0.5 is returned.
      if (std::isfinite(gap)) largest = std::max(largest, gap);
      if (!(gap > 0 && gap <= tolerance)) continue;
      // The curve is edited as a copy: other chains may hold it.
      if (b->GetCurve()->Type() == CCurve2d::kLine) {
        CLine2d* line = static_cast<CLine2d*>(b->GetCurve()->Clone());
        line->SetStartPt(end);
        b->SetCurve(line);
      } else if (a->GetCurve()->Type() == CCurve2d::kLine) {
        CLine2d* line = static_cast<CLine2d*>(a->GetCurve()->Clone());
        line->SetEndPt(start);
        a->SetCurve(line);
      }
    }
  }
  return largest;
}

void CreateConnectedPolygons(const CPolygon* polygon, std::vector<std::vector<int>>& groups, double tolerance) {
  if (!polygon) return;
  const int n = polygon->LoopCount();
  std::vector<double> area(n);
  for (int i = 0; i < n; ++i) area[i] = polygon->GetLoop(i)->Area();
  std::vector<int> owner(n, -1);
  for (int h = 0; h < n; ++h) {
    // A loop of zero area is treated as a hole here.
    if (area[h] > 0) continue;
    for (int o = 0; o < n; ++o)
      if (area[o] > 0 && (owner[h] < 0 || area[o] < area[owner[h]]) &&
          Holds(*polygon->GetLoop(o), *polygon->GetLoop(h), tolerance))
        owner[h] = o;
  }
  std::vector<int> groupOf(n, -1);
  for (int i = 0; i < n; ++i) {
    if (owner[i] >= 0) continue;
    // The index counts groups already in the caller's vector, since new ones are appended.
    groupOf[i] = static_cast<int>(groups.size());
    groups.push_back({i});
  }
  // Needs a pass of its own because a hole may come before its outer loop; an owner has positive
  // area, hence no owner itself, so its group exists by now.
  for (int h = 0; h < n; ++h)
    if (owner[h] >= 0) groups[groupOf[owner[h]]].push_back(h);
}

void CreateConnectedPolygons(const CPolygon* polygon, std::vector<CPolygon*>& polygons, double tolerance) {
  std::vector<std::vector<int>> groups;
  CreateConnectedPolygons(polygon, groups, tolerance);
  for (const auto& group : groups) {
    CPolygon* part = new CPolygon;
    for (int i : group) part->AddLoop(polygon->GetLoop(i), true);
    polygons.push_back(part);
  }
}

int SplitIrregularLoop(const CLoop* loop, std::vector<CLoop*>& loops, double tolerance) {
  if (!loop) return Failed("SplitIrregularLoop", "null loop", 0);
  CArrangement arr(tolerance);
  arr.AddLoop(*loop, 0, 0);
  arr.FindCrossings();
  if (!arr.SplitAndSnap("SplitIrregularLoop")) return 0;
  arr.Classify();
  // Windings 1, 2 and -1 all count as inside.
  arr.Select([](const int* w) { return w[0] != 0; });
  std::vector<CArrLoop> linked;
  arr.Link(linked);
  std::vector<CLoop*> parts;
  for (const CArrLoop& l : linked) {
    CLoop* part = arr.MakeLoop(l);
    // Linked with the inside on the left; a part the loop wound clockwise runs back.
    const CArrEdge& e = arr.Edges()[l.edges.front().first];
    // The winding on the inside is right plus delta for an edge run forwards, right alone for one
    // run backwards. With right 0 and delta -1 run forwards it is -1, so the part is reversed.
    if ((l.edges.front().second > 0 ? e.right[0] + e.delta[0] : e.right[0]) < 0) part->Reverse();
    const double area = part->Area();
    if (std::isfinite(area) && std::fabs(area) > tolerance * tolerance)
      parts.push_back(part);
    else
      Free(part);
  }
  // A lone part gives way to a clone of the input, which keeps the original curves rather than
  // arrangement edges.
  if (parts.size() == 1) {
    Free(parts.front());
    parts.front() = loop->Clone();
  }
  loops.insert(loops.end(), parts.begin(), parts.end());
  return static_cast<int>(parts.size());
}

bool IsLoopDirCorrect(const CPolygon* polygon, double tolerance) {
  if (!polygon || polygon->LoopCount() == 0) return false;
  const int n = polygon->LoopCount();
  for (int i = 0; i < n; ++i) {
    const CLoop& loop = *polygon->GetLoop(i);
    const int sign = loop.ClockSign();
    if (sign == 0) return false;
    int depth = 0;
    for (int j = 0; j < n; ++j)
      if (j != i && Holds(*polygon->GetLoop(j), loop, tolerance)) ++depth;
    // An island in a hole has depth 2 and must run counter-clockwise; the hole, at depth 1,
    // clockwise.
    if (sign != (depth % 2 == 0 ? 1 : -1)) return false;
  }
  return true;
}

}  // namespace kora
