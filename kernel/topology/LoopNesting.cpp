#include "kora/topology/detail/LoopNesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <typeinfo>

#include "kora/curves/Line2d.h"
#include "kora/predicates/BoxSweep.h"
#include "kora/predicates/detail/UniformGrid.h"
#include "kora/topology/Winding.h"
#include "kora/topology/detail/RegionChecks.h"
#include "kora/values/Tolerance.h"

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

// What the ray from a loop found: the loop it met from inside (which
// encloses it), the loop it met from outside (which shares its enclosing
// loop), nothing (no enclosing loop), or no answer.
struct CRayFinding {
  enum Kind { kOpen, kEnclosedBy, kBeside, kFree } kind = kOpen;
  int other = -1;
};

class CRayNesting {
 public:
  explicit CRayNesting(const std::vector<const CLoop*>& loops) : m_loops(loops) {
    const int n = static_cast<int>(loops.size());
    m_sense.resize(n);
    CBox2d all;
    for (int i = 0; i < n; ++i) {
      const CLoop& loop = *loops[i];
      m_sense[i] = loop.ClockSign();
      for (int k = 0; k < loop.CoedgeCount(); ++k) {
        const CCurve2d* c = loop.GetCurve(k);
        CBox2d box;
        if (!IsSoundCurve(c, &box)) continue;
        all.Extend(box);
        if (typeid(*c) == typeid(CLine2d))
          m_lines.push_back({c->StartPoint(), c->EndPoint(), i});
        else
          m_curves.push_back({box, i});
      }
    }
    const double items = static_cast<double>(m_lines.size() + m_curves.size());
    if (!all.IsValid() || items == 0) return;
    const double scale = std::fabs(all.min.x) + std::fabs(all.min.y) + std::fabs(all.max.x) + std::fabs(all.max.y);
    // Far above the rounding of coordinates of this size, so that every
    // cell lists whatever passes through it.
    m_pad = std::max(g_DistEpsilon, 1e-12 * scale);
    all.Inflate(2 * m_pad);
    // Cells of a box beyond the doubles have no size: such loops go the plain way.
    if (!std::isfinite(all.Width()) || !std::isfinite(all.Height())) return;
    m_grid = CUniformGrid(all, 0.25 * items);
    // Many long lines would cross most cells: those loops go the plain way.
    double incidences = 0;
    for (const Line& l : m_lines) incidences += m_grid.SegmentCells(l.a, l.b);
    for (const Curve& c : m_curves) incidences += m_grid.BoxCells(c.box);
    if (!CUniformGrid::Affordable(incidences, items)) return;
    const int lineCount = static_cast<int>(m_lines.size());
    m_cells.Build(m_grid.CellCount(), static_cast<int>(items), [&](int i, auto&& onCell) {
      if (i < lineCount)
        m_grid.VisitSegment(m_lines[i].a, m_lines[i].b, m_pad, onCell);
      else
        m_grid.VisitBox(m_curves[i - lineCount].box, m_pad, onCell);
    });
    m_usable = true;
  }

  // The ray from the middle of a line of loop x that leaves x's inside on
  // its left, for the first few such lines until one finds an answer.
  CRayFinding Cast(int x) {
    if (!m_usable || m_sense[x] == 0) return {};
    if (m_firstLine.empty()) IndexLines();
    int tries = 0;
    for (int i = m_firstLine[x]; i < m_firstLine[x + 1] && tries < 3; ++i) {
      const Line& l = m_lines[i];
      if ((l.b.y - l.a.y) * m_sense[x] <= 0) continue;
      ++tries;
      const CRayFinding found = Follow(x, i, 0.5 * (l.a + l.b));
      if (found.kind != CRayFinding::kOpen) return found;
    }
    return {};
  }

 private:
  struct Line {
    CVec2d a, b;
    int loop;
  };
  struct Curve {
    CBox2d box;
    int loop;
  };
  struct Hit {
    double x;
    int loop;
    int sign;  // +1 crossing upwards
    bool operator<(const Hit& h) const { return x < h.x; }
  };

  // Lines are gathered loop by loop: loop i's are [m_firstLine[i], m_firstLine[i + 1]).
  void IndexLines() {
    m_firstLine.assign(m_loops.size() + 1, static_cast<int>(m_lines.size()));
    for (int i = static_cast<int>(m_lines.size()) - 1; i >= 0; --i) m_firstLine[m_lines[i].loop] = i;
    for (int i = static_cast<int>(m_loops.size()) - 1; i >= 0; --i)
      m_firstLine[i] = std::min(m_firstLine[i], m_firstLine[i + 1]);
  }

  // Follows the ray from p (on line self of loop x) cell by cell along its
  // row. A vertex at the ray's height counts as below it, as in the
  // winding numbers, so that a loop the ray only grazes adds nothing.
  CRayFinding Follow(int x, int self, const CVec2d& p) {
    const int row = m_grid.Row(p.y);
    const int lineCount = static_cast<int>(m_lines.size());
    int insideOwn = 0;  // x's crossings passed: non-zero while the ray runs inside x
    for (int col = m_grid.Column(p.x); col < m_grid.Columns(); ++col) {
      const int cell = m_grid.Cell(col, row);
      m_hits.clear();
      for (int k = m_cells.start[cell]; k < m_cells.start[cell + 1]; ++k) {
        const int item = m_cells.items[k];
        if (item >= lineCount) {
          const CBox2d& box = m_curves[item - lineCount].box;
          if (box.max.x >= p.x && box.min.y <= p.y + m_pad && box.max.y >= p.y - m_pad) return {};
          continue;
        }
        if (item == self) continue;
        const Line& l = m_lines[item];
        const bool up = l.b.y > p.y;
        if ((l.a.y > p.y) == up) continue;
        const double hx = l.a.y == p.y   ? l.a.x
                          : l.b.y == p.y ? l.b.x
                                         : l.a.x + (l.b.x - l.a.x) * ((p.y - l.a.y) / (l.b.y - l.a.y));
        // Each hit is taken in the cell it lies in, once.
        if (hx < p.x || m_grid.Column(hx) != col) continue;
        m_hits.push_back({hx, l.loop, up ? 1 : -1});
      }
      std::sort(m_hits.begin(), m_hits.end());
      for (size_t i = 0; i < m_hits.size();) {
        size_t j = i;
        int sum = 0;
        bool oneLoop = true;
        for (; j < m_hits.size() && m_hits[j].x == m_hits[i].x; ++j) {
          sum += m_hits[j].sign;
          oneLoop = oneLoop && m_hits[j].loop == m_hits[i].loop;
        }
        // Loops meeting on the ray leave it to the winding numbers.
        if (!oneLoop) return {};
        const int y = m_hits[i].loop;
        if (sum != 0 && y == x) {
          insideOwn += sum;
        } else if (sum != 0 && insideOwn == 0) {
          if (m_hits[i].x - p.x <= m_pad || m_sense[y] == 0) return {};
          return {sum * m_sense[y] > 0 ? CRayFinding::kEnclosedBy : CRayFinding::kBeside, y};
        }
        i = j;
      }
    }
    if (insideOwn != 0) return {};
    return {CRayFinding::kFree, -1};
  }

  const std::vector<const CLoop*>& m_loops;
  std::vector<int> m_sense;
  std::vector<Line> m_lines;
  std::vector<Curve> m_curves;
  std::vector<int> m_firstLine;
  double m_pad = 0;
  CUniformGrid m_grid;
  CCellLists m_cells;
  bool m_usable = false;
  std::vector<Hit> m_hits;
};

int Root(std::vector<int>& up, int i) {
  while (up[i] != i) i = up[i] = up[up[i]];
  return i;
}

// The plain way for the loops in need: the loops whose boxes hold theirs,
// smallest first, by winding numbers.
void EncloseByWinding(const std::vector<const CLoop*>& loops, const std::vector<int>& need,
                      std::vector<int>& enclosing, std::vector<char>* onAnother) {
  if (need.empty()) return;
  std::vector<CBox2d> all(loops.size()), asked(need.size());
  std::vector<double> area(loops.size());
  for (size_t i = 0; i < loops.size(); ++i) {
    all[i] = loops[i]->Box();
    area[i] = std::fabs(loops[i]->Area());
  }
  for (size_t k = 0; k < need.size(); ++k) asked[k] = all[need[k]];
  std::vector<std::vector<int>> candidates(need.size());
  SweepOverlappingBoxPairs(asked, all, [&](int k, int y) {
    const CBox2d& outer = all[y];
    const CBox2d& inner = asked[k];
    if (y != need[k] && outer.Contains(inner.min, g_DistEpsilon) && outer.Contains(inner.max, g_DistEpsilon))
      candidates[k].push_back(y);
  });
  for (size_t k = 0; k < need.size(); ++k) {
    std::vector<int>& c = candidates[k];
    std::sort(c.begin(), c.end(), [&](int a, int b) { return area[a] < area[b] || (area[a] == area[b] && a < b); });
    for (int y : c) {
      const Side side = SideOf(*loops[need[k]], *loops[y]);
      if (side == kUndecided && onAnother) (*onAnother)[need[k]] = 1;
      if (side != kInside) continue;
      enclosing[need[k]] = y;
      break;
    }
  }
}

}  // namespace

void EnclosingLoops(const std::vector<const CLoop*>& loops, std::vector<int>& enclosing,
                    std::vector<char>* onAnother) {
  const int n = static_cast<int>(loops.size());
  enclosing.assign(n, kNoEnclosingLoop);
  if (onAnother) onAnother->assign(n, 0);
  // Loops the rays join share one enclosing loop: each group takes the one
  // its rays agree on.
  std::vector<int> up(n);
  std::iota(up.begin(), up.end(), 0);
  std::vector<CRayFinding> found(n);
  {
    CRayNesting rays(loops);
    for (int i = 0; i < n; ++i) {
      found[i] = rays.Cast(i);
      if (found[i].kind == CRayFinding::kBeside) up[Root(up, i)] = Root(up, found[i].other);
    }
  }
  constexpr int kNone = -3, kDisagree = -4;
  std::vector<int> agreed(n, kNone);
  for (int i = 0; i < n; ++i) {
    const CRayFinding& f = found[i];
    if (f.kind != CRayFinding::kEnclosedBy && f.kind != CRayFinding::kFree) continue;
    int& a = agreed[Root(up, i)];
    const int says = f.kind == CRayFinding::kFree ? kNoEnclosingLoop : f.other;
    a = a == kNone || a == says ? says : kDisagree;
  }
  std::vector<int> need;
  for (int i = 0; i < n; ++i) {
    const int root = Root(up, i);
    const int a = agreed[root];
    if (a == kNone || a == kDisagree || (a >= 0 && Root(up, a) == root))
      need.push_back(i);
    else
      enclosing[i] = a;
  }
  EncloseByWinding(loops, need, enclosing, onAnother);
}

}  // namespace kora
