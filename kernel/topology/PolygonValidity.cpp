#include <vector>

#include "kora/predicates/BoxSweep.h"
#include "kora/topology/Winding.h"
#include "kora/topology/Polygon.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {

namespace {

enum Side { kOutside, kInside, kUndecided };

// Where loop x lies against loop y, judged at the middle of a curve of x
// that is not on y (with no crossings, one such point decides for all of x).
Side SideOf(const CLoop& x, const CLoop& y) {
  for (int i = 0; i < x.CoedgeCount(); ++i) {
    const CCurve2d* c = x.GetCurve(i);
    if (!IsSoundCurve(c)) continue;
    const CWinding w = WindingNumber(y, c->GetPoint(c->Range().Middle()), g_DistEpsilon);
    if (!w.onBoundary) return w.number != 0 ? kInside : kOutside;
  }
  return kUndecided;
}

class NestingCheck {
 public:
  explicit NestingCheck(const CPolygon& polygon) : m_polygon(polygon) {
    const int n = polygon.LoopCount();
    m_group.resize(n);
    for (int i = 0; i < n; ++i) {
      const bool outer = i == 0 || polygon.GetLoop(i)->ClockSign() > 0;
      if (outer) m_holes.emplace_back();
      m_group[i] = static_cast<int>(m_holes.size()) - 1;
      if (outer)
        m_outer.push_back(i);
      else
        m_holes.back().push_back(i);
      m_boxes.push_back(polygon.GetLoop(i)->Box());
    }
  }

  bool Sound() const {
    for (int i = 0; i < static_cast<int>(m_group.size()); ++i) {
      const int outer = m_outer[m_group[i]];
      if (i != outer && SideOf(Loop(i), Loop(outer)) != kInside) return false;
    }
    bool sound = true;
    SweepOverlappingBoxes(m_boxes, [&](int i, int j) {
      if (!sound) return;
      const bool iOuter = IsOuter(i), jOuter = IsOuter(j);
      if (iOuter && jOuter)
        sound = !InRegion(i, m_group[j]) && !InRegion(j, m_group[i]);
      else if (!iOuter && !jOuter && m_group[i] == m_group[j])
        sound = SideOf(Loop(i), Loop(j)) == kOutside && SideOf(Loop(j), Loop(i)) == kOutside;
    });
    return sound;
  }

 private:
  const CLoop& Loop(int i) const { return *m_polygon.GetLoop(i); }
  bool IsOuter(int i) const { return m_outer[m_group[i]] == i; }

  // Whether loop x lies in the region of a group: inside its outer loop and
  // in none of its holes. Undecided counts as inside.
  bool InRegion(int x, int group) const {
    const Side side = SideOf(Loop(x), Loop(m_outer[group]));
    if (side == kOutside) return false;
    if (side == kUndecided) return true;
    for (int h : m_holes[group])
      if (m_boxes[h].Intersects(m_boxes[x]) && SideOf(Loop(x), Loop(h)) == kInside) return false;
    return true;
  }

  const CPolygon& m_polygon;
  std::vector<int> m_group;                // group of each loop
  std::vector<int> m_outer;                // outer loop of each group
  std::vector<std::vector<int>> m_holes;   // holes of each group
  std::vector<CBox2d> m_boxes;
};

}  // namespace

unsigned CPolygon::FailedChecks(unsigned checks) const {
  unsigned failed = 0;
  std::vector<const CCoedgeList*> chains;
  chains.reserve(m_loops.size());
  for (int i = 0; i < LoopCount(); ++i) {
    const CLoop& loop = *m_loops[i];
    chains.push_back(&loop);
    if (!loop.IsClosed()) failed |= kCheckClosed;
    if (!loop.IsConnected()) failed |= kCheckConnected;
    if (!HasSoundCurves(loop)) failed |= kCheckCurves;
    if ((checks & kCheckOrientation) && (loop.ClockSign() == 0 || (i == 0 && loop.ClockSign() != 1)))
      failed |= kCheckOrientation;
  }
  if ((checks & kCheckSelfContact) && HasSelfContact(chains.data(), LoopCount(), g_DistEpsilon))
    failed |= kCheckSelfContact;
  if ((checks & kCheckNesting) && LoopCount() > 1 && !NestingCheck(*this).Sound()) failed |= kCheckNesting;
  return failed & checks;
}

}  // namespace kora
