#include "kora/query/detail/EdgeGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kora/query/detail/RegionEdges.h"

namespace kora {

// A guide's coordinate across a cell's lines: u = g·r / (h·r + w), r the
// offset from the apex. With h = 0 it is a distance along g, for lines near
// parallel; else the slope about the point nearest all the lines, for lines
// fanning out from about one point, which then lie near level lines of u.
// Its values are float, so that a query computes the same coordinate.
struct GuideFrame {
  // k: the direction of the second coordinate, along the level lines of u
  // (h for a fan, g turned a quarter else).
  CVec2d apex, g, h, k;
  double w = 1;
  // Bounds of |grad u| over the cell and of u's rounding at a query.
  double lipschitz = 1, roundoff = 0;
  double u0 = 0, u1 = 0;
  double U(const CVec2d& q) const {
    const CVec2d r = q - apex;
    return g.Dot(r) / (h.Dot(r) + w);
  }
  double S(const CVec2d& q) const { return k.Dot(q - apex); }
};

namespace {

// Incidences of edges with cells per edge that the grid is sized for, past
// the few cells round each edge's ends: long edges get larger cells, whose
// longer chains the guides keep as cheap to search.
constexpr double kIncidencesPerEdge = 2;
// Chains a cell keeps, and chords a chain keeps (its guide counts them in
// 16 bits); further chords are tested one by one. A guide's table guesses
// one item in so many.
constexpr int kMaxChains = 4;
constexpr int kMaxChain = 65535;
constexpr int kItemsPerBin = 4;
// A pocket's record keeps its first edge's index in 30 bits.
constexpr int kMaxPocketEdge = (1 << 30) - 2;
// Bounds the rounding of a chord's value at a point of its cell, computed in
// float over the offsets from the corner, per unit of the cell's width plus
// height (the coordinates' own rounding comes on top). With u = 2^-24, the
// rounding of a·dx + b·dy + c, |a|, |b| <= 1 and |c| at most the cell's
// diagonal (its line passes through the cell), is below 7u(w + h) =
// 4.2e-7(w + h): the bound keeps twice that and more, and every doubtful
// value goes to the exact test on the edge (at 100,000 edges a miss).
constexpr double kFloatBound = 1e-6;
// A cell with more edges than this ending in it gets a finer grid of its own.
constexpr int kLooseLimit = 8;
constexpr int kMaxSplit = 8;
// Loops a scanned cell may count at once.
constexpr int kMaxLoops = 16;

// The i-th of m + 1 lines from lo to hi, computed alike by the build and the
// queries.
double SubLine(double lo, double hi, int i, int m) { return i == m ? hi : lo + (hi - lo) * i / m; }

// The cell of x among the lines: the guess corrected by the lines themselves.
int Locate(double x, const double* lines, int cells, int guess) {
  int c = std::clamp(guess, 0, cells - 1);
  while (c > 0 && x < lines[c]) --c;
  while (c < cells - 1 && x > lines[c + 1]) ++c;
  return c;
}

double Rounded(double v) { return static_cast<float>(v); }
CVec2d Rounded(const CVec2d& v) { return {Rounded(v.x), Rounded(v.y)}; }

// corners: the cell's corners as offsets from the one lines are measured
// from; lines: unit normals and offsets; across: the normal of a middle
// line, towards the side u grows.
GuideFrame MakeFrame(const CVec2d (&corners)[4], const std::vector<CVec2d>& normals, const std::vector<double>& offsets,
                     const CVec2d& across, double err) {
  GuideFrame f;
  double a00 = 0, a01 = 0, a11 = 0, b0 = 0, b1 = 0;
  for (size_t k = 0; k < normals.size(); ++k) {
    const CVec2d& n = normals[k];
    a00 += n.x * n.x;
    a01 += n.x * n.y;
    a11 += n.y * n.y;
    b0 -= n.x * offsets[k];
    b1 -= n.y * offsets[k];
  }
  const double det = a00 * a11 - a01 * a01;
  bool fan = false;
  if (det > 1e-9 * (a00 + a11) * (a00 + a11)) {
    f.apex = Rounded(CVec2d((a11 * b0 - a01 * b1) / det, (a00 * b1 - a01 * b0) / det));
    const CVec2d toCentre = (corners[0] + corners[2]) * 0.5 - f.apex;
    f.h = Rounded(toCentre * (1 / std::sqrt(toCentre.SqLength())));
    fan = f.apex.IsFinite() && f.h.IsFinite();
    // The cell lies within 45 degrees of the direction to its centre.
    for (const CVec2d& c : corners) fan = fan && f.h.Dot(c - f.apex) >= 0.7 * std::sqrt((c - f.apex).SqLength());
  }
  if (fan) {
    // u grows the way across points: a chain's chords then come in its order.
    const CVec2d g(-f.h.y, f.h.x);
    f.g = Rounded(g.Dot(across) >= 0 ? g : -g);
    f.w = 0;
    f.k = f.h;
  } else {
    f = GuideFrame();
    f.g = Rounded(across);
    f.k = CVec2d(-f.g.y, f.g.x);
  }
  f.u0 = std::numeric_limits<double>::infinity();
  f.u1 = -f.u0;
  double dmin = f.u0;
  for (const CVec2d& c : corners) {
    f.u0 = std::min(f.u0, f.U(c));
    f.u1 = std::max(f.u1, f.U(c));
    dmin = std::min(dmin, f.h.Dot(c - f.apex) + f.w);
  }
  const double umax = std::max(std::fabs(f.u0), std::fabs(f.u1));
  f.lipschitz = fan ? (1 + umax * umax) / dmin : 1;
  f.roundoff = fan ? 1e-6 * (1 + umax) * (1 + umax) + f.lipschitz * err : err;
  f.roundoff += 1e-6 * (f.u1 - f.u0 + umax);
  return f;
}

// The floats next below and above v.
float FloatBelow(double v) {
  const float f = static_cast<float>(v);
  return f <= v ? f : std::nextafter(f, -std::numeric_limits<float>::infinity());
}
float FloatAbove(double v) {
  const float f = static_cast<float>(v);
  return f >= v ? f : std::nextafter(f, std::numeric_limits<float>::infinity());
}

// How many of the first n items a test holds for, the test holding for a
// prefix of them: searched outwards from a guess, then by halves, so that a
// good guess costs a step or two.
template <class Test>
int PrefixFrom(int guess, int n, Test&& holds) {
  if (n == 0) return 0;
  int lo = 0, hi = n;
  if (holds(guess)) {
    lo = guess + 1;
    for (int step = 1; lo < hi; step *= 2) {
      const int probe = std::min(lo + step - 1, hi - 1);
      if (!holds(probe)) {
        hi = probe;
        break;
      }
      lo = probe + 1;
    }
  } else {
    hi = guess;
    for (int step = 1; lo < hi; step *= 2) {
      const int probe = std::max(hi - step, lo);
      if (holds(probe)) {
        lo = probe + 1;
        break;
      }
      hi = probe;
    }
  }
  while (lo < hi) {
    const int mid = (lo + hi) >> 1;
    if (holds(mid)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The unit normal of an edge's line, to its left or right.
CVec2d UnitNormal(const CLineEdge& e, bool left) {
  const CVec2d d = e.b - e.a;
  const double scale = (left ? 1 : -1) / std::sqrt(d.SqLength());
  return {-d.y * scale, d.x * scale};
}

bool BoxesApart(const CVec2d& a, const CVec2d& b, const CVec2d& c, const CVec2d& d) {
  return std::max(a.x, b.x) < std::min(c.x, d.x) || std::min(a.x, b.x) > std::max(c.x, d.x) ||
         std::max(a.y, b.y) < std::min(c.y, d.y) || std::min(a.y, b.y) > std::max(c.y, d.y);
}

}  // namespace

struct CEdgeGrid::Cell {
  CBox2d box;
  // Edges within twice the pad of the box.
  std::vector<int> lines;
  bool arcs = false;
  // Corners whose winding is known (0 bottom left, then counter-clockwise).
  bool known[4] = {true, true, true, true};
  // From Analyse.
  Mode mode = kPlain;
  int corner = 0;
  // The loop of every piece in the box; −1 none, −2 several.
  int loop = -1;
  // A chord under construction.
  struct Span {
    int line;
    bool leftFar;
    // Places of its ends along the border from the corner, and their
    // rounding bounds.
    double s1, s2, e1, e2;
    // Where it meets the border.
    CVec2d from, to;
  };
  // The first chainCount of them (the others kept for their memory).
  std::vector<std::vector<Span>> chains;
  int chainCount = 0;
  // Two edges meeting at a vertex inside the cell, both coming from outside
  // it: the far side of their path is told by their two lines.
  struct Pocket {
    int line;
    bool leftFar, both;
    CVec2d from, vertex, to;
    double err;
  };
  std::vector<Pocket> pockets;
  std::vector<int> loose, fringe;
  // Scratch kept from cell to cell, so that a build allocates once.
  std::vector<Span> spans;
  struct SpanKey {
    double s1, s2;
    int index;
  };
  std::vector<SpanKey> keys;
  std::vector<int> rest, order;
  std::vector<CVec2d> normals;
  std::vector<double> offsets, places;
  std::vector<std::pair<double, double>> ranges, sRanges;
  std::vector<char> wide;
};

CEdgeGrid::CEdgeGrid(const CRegionEdges& region, double tol) : m_region(region) {
  const CBox2d& b = region.Box();
  const double scale = std::fabs(b.min.x) + std::fabs(b.min.y) + std::fabs(b.max.x) + std::fabs(b.max.y);
  // Far above the rounding of coordinates of this size, so that every cell
  // holds whatever could matter to a point in it.
  m_pad = std::max(std::isfinite(tol) ? tol : 0.0, 1e-12 * scale);
  m_slack = 64 * std::numeric_limits<double>::epsilon() * scale;
  CBox2d box = b;
  box.Inflate(2 * m_pad);
  const double extent = std::max(box.Width(), box.Height());
  // Shewchuk's bound for one orientation, with every coordinate difference
  // at most the box's extent.
  m_bound = 6.7e-16 * extent * extent;
  const double edges = static_cast<double>(region.Lines().size() + region.Arcs().size());
  m_grid = CUniformGrid(box, edges);
  // Long edges cross many cells: the grid is coarsened until its lists fit
  // the budget (the part of an edge's cells that grows with its length
  // shrinks as the square root of the cell count).
  double incidences = 0, ends = 0;
  for (const CLineEdge& e : region.Lines()) incidences += m_grid.SegmentCells(e.a, e.b);
  for (const CArcEdge& a : region.Arcs()) incidences += m_grid.BoxCells(a.box);
  ends = 3 * edges;
  const double budget = kIncidencesPerEdge * edges;
  if (incidences > budget + ends) {
    const double shrink = budget / (incidences - ends);
    m_grid = CUniformGrid(box, std::max(1.0, edges * shrink * shrink));
  }
  m_perWidth = 1 / m_grid.CellWidth();
  m_perHeight = 1 / m_grid.CellHeight();
  for (int c = 0; c <= m_grid.Columns(); ++c) m_xs.push_back(SubLine(box.min.x, box.max.x, c, m_grid.Columns()));
  for (int r = 0; r <= m_grid.Rows(); ++r) m_ys.push_back(SubLine(box.min.y, box.max.y, r, m_grid.Rows()));
  Build(std::min(incidences, budget + ends));
}

int CEdgeGrid::Side(const CVec2d& a, const CVec2d& b, const CVec2d& c) const {
  const double det = (b - a).Cross(c - a);
  if (det > m_bound) return 1;
  if (det < -m_bound) return -1;
  return ExactOrientation(a, b, c);
}

CVec2d CEdgeGrid::Corner(const CBox2d& box, int corner) {
  return {corner == 1 || corner == 2 ? box.max.x : box.min.x, corner >= 2 ? box.max.y : box.min.y};
}

bool CEdgeGrid::Clear(const CVec2d& q, const std::vector<int>& lines) const {
  const auto& all = m_region.Lines();
  return std::none_of(lines.begin(), lines.end(), [&](int i) { return NearSegment(all[i], q, m_pad); });
}

void CEdgeGrid::Analyse(Cell& cell) const {
  const auto& all = m_region.Lines();
  const auto& loopOf = m_region.LineLoops();
  for (auto& chain : cell.chains) chain.clear();
  cell.chainCount = 0;
  cell.pockets.clear();
  cell.loose.clear();
  cell.fringe.clear();
  cell.loop = -1;
  cell.mode = kPlain;
  cell.corner = -1;
  if (cell.arcs) return;
  for (int k = 0; k < 4 && cell.corner < 0; ++k)
    if (cell.known[k] && Clear(Corner(cell.box, k), cell.lines)) cell.corner = k;
  if (cell.corner < 0) return;
  const CBox2d& box = cell.box;
  const double w = box.Width(), h = box.Height(), perimeter = 2 * (w + h);
  // Border places measured counter-clockwise from the bottom left corner.
  const double cornerPlace[4] = {0, w, w + h, 2 * w + h};
  const CVec2d corners[4] = {Corner(box, 0), Corner(box, 1), Corner(box, 2), Corner(box, 3)};
  std::vector<Cell::Span>& chords = cell.spans;
  chords.clear();
  for (int i : cell.lines) {
    const CVec2d a = all[i].a, ab = all[i].b - a;
    const CVec2d lo(std::min(a.x, all[i].b.x), std::min(a.y, all[i].b.y));
    const CVec2d hi(std::max(a.x, all[i].b.x), std::max(a.y, all[i].b.y));
    if (hi.x < box.min.x || lo.x > box.max.x || hi.y < box.min.y || lo.y > box.max.y) {
      cell.fringe.push_back(i);
      continue;
    }
    int side[4];
    bool certain = true, anyLeft = false, anyRight = false;
    for (int k = 0; k < 4; ++k) {
      const double det = ab.Cross(corners[k] - a);
      certain = certain && std::fabs(det) > m_bound;
      side[k] = det > 0 ? 1 : -1;
      anyLeft = anyLeft || det > 0;
      anyRight = anyRight || det < 0;
    }
    if (certain && !(anyLeft && anyRight)) {
      cell.fringe.push_back(i);
      continue;
    }
    cell.loop = cell.loop == -1 || cell.loop == loopOf[i] ? loopOf[i] : -2;
    const auto outside = [&](const CVec2d& v) { return !box.Contains(v); };
    if (!certain || !outside(a) || !outside(all[i].b)) {
      cell.loose.push_back(i);
      continue;
    }
    // Where the line enters and leaves the box (both ends lie outside it).
    const Cut in = Crossing(box, a, ab, true), out = Crossing(box, a, ab, false);
    if (in.side < 0 || out.side < 0) {
      cell.loose.push_back(i);
      continue;
    }
    const auto place = [&](const CVec2d& v, int s) {
      const double at = s == 0 ? v.x - box.min.x : s == 1 ? w + v.y - box.min.y : s == 2 ? w + h + box.max.x - v.x
                                                                                   : 2 * w + h + box.max.y - v.y;
      double from = at - cornerPlace[cell.corner];
      if (from < 0) from += perimeter;
      return from;
    };
    const double t0 = in.t, t1 = out.t, e0 = in.err, e1 = out.err;
    const double s0 = place(a + ab * t0, in.side), s1 = place(a + ab * t1, out.side);
    if (std::min(s0, s1) <= std::max(e0, e1) || std::max(s0, s1) >= perimeter - std::max(e0, e1)) {
      cell.loose.push_back(i);
      continue;
    }
    const CVec2d at0 = a + ab * t0, at1 = a + ab * t1;
    chords.push_back(s0 < s1 ? Cell::Span{i, side[cell.corner] < 0, s0, s1, e0, e1, at0, at1}
                             : Cell::Span{i, side[cell.corner] < 0, s1, s0, e1, e0, at1, at0});
  }
  if (cell.loop == -2) {
    cell.mode = kScan;
    return;
  }
  cell.mode = kChains;
  FindPockets(cell);
  // Chords that do not cross nest or lie apart as seen from the corner:
  // each chain holds chords strictly inside the one before, by more than
  // the rounding of their places.
  // Sorted by their places alone (the spans are large to move about).
  auto& keys = cell.keys;
  keys.clear();
  for (size_t k = 0; k < chords.size(); ++k) keys.push_back({chords[k].s1, chords[k].s2, static_cast<int>(k)});
  std::sort(keys.begin(), keys.end(), [](const Cell::SpanKey& x, const Cell::SpanKey& y) {
    return x.s1 != y.s1 ? x.s1 < y.s1 : x.s2 > y.s2;
  });
  for (const Cell::SpanKey& key : keys) {
    const Cell::Span& c = chords[key.index];
    auto chain = std::find_if(cell.chains.begin(), cell.chains.begin() + cell.chainCount,
                              [&](const std::vector<Cell::Span>& ch) {
      const Cell::Span& last = ch.back();
      return static_cast<int>(ch.size()) < kMaxChain && last.s1 + last.e1 + c.e1 < c.s1 && c.s2 + c.e2 + last.e2 < last.s2;
    });
    if (chain != cell.chains.begin() + cell.chainCount) {
      chain->push_back(c);
    } else if (cell.chainCount < kMaxChains) {
      if (cell.chainCount == static_cast<int>(cell.chains.size())) cell.chains.emplace_back();
      cell.chains[cell.chainCount++].push_back(c);
    } else {
      cell.loose.push_back(c.line);
    }
  }
}

// Where a→a + ab meets the border of the box going in (t > 0) or coming
// out (t < 1), on which side, and how far the rounding may move the point.
CEdgeGrid::Cut CEdgeGrid::Crossing(const CBox2d& box, const CVec2d& a, const CVec2d& ab, bool entering) const {
  Cut c = {entering ? 0.0 : 1.0, -1, 0};
  const double p[4] = {-ab.y, ab.x, ab.y, -ab.x};  // bottom, right, top, left: outward normals · ab
  const double q[4] = {a.y - box.min.y, box.max.x - a.x, box.max.y - a.y, a.x - box.min.x};
  for (int k = 0; k < 4; ++k) {
    if (entering ? !(p[k] < 0) : !(p[k] > 0)) continue;
    const double t = q[k] / p[k];
    if (entering ? t > c.t : t < c.t) c.t = t, c.side = k;
  }
  const double along = c.side % 2 == 0 ? ab.x : ab.y, across = c.side % 2 == 0 ? ab.y : ab.x;
  c.err = m_slack * (1 + std::fabs(along) / std::fabs(across));
  return c;
}

void CEdgeGrid::FindPockets(Cell& cell) const {
  const auto& all = m_region.Lines();
  const auto& loopOf = m_region.LineLoops();
  const CBox2d& box = cell.box;
  CBox2d core = box;
  core.Inflate(-m_pad);
  const CVec2d corner = Corner(box, cell.corner);
  std::vector<int>& rest = cell.rest;
  rest.clear();
  for (size_t k = 0; k < cell.loose.size(); ++k) {
    const int i = cell.loose[k];
    if (k + 1 < cell.loose.size() && cell.loose[k + 1] == i + 1 && loopOf[i] == loopOf[i + 1] &&
        static_cast<int>(cell.pockets.size()) < kMaxChain && i < kMaxPocketEdge) {
      const CLineEdge &e1 = all[i], &e2 = all[i + 1];
      const CVec2d v = e1.b;
      const int turn = v == e2.a ? Side(e1.a, v, e2.b) : 0;
      const int c1 = Side(e1.a, e1.b, corner), c2 = Side(e2.a, e2.b, corner);
      if (turn != 0 && c1 != 0 && c2 != 0 && core.Contains(v) && !box.Contains(e1.a) && !box.Contains(e2.b)) {
        const Cut in = Crossing(box, e1.a, v - e1.a, true), out = Crossing(box, v, e2.b - v, false);
        if (in.side >= 0 && out.side >= 0) {
          // Inside the cell, the region on the turn's side of the path is
          // where both lines have it on that side; the other is where
          // either line has it on its own side.
          const bool leftTurn = turn > 0;
          const bool cornerLeft = leftTurn ? c1 > 0 && c2 > 0 : c1 > 0 || c2 > 0;
          const bool leftFar = !cornerLeft;
          cell.pockets.push_back({i, leftFar, leftFar == leftTurn, e1.a + (v - e1.a) * in.t, v,
                                  v + (e2.b - v) * out.t, std::max(in.err, out.err)});
          ++k;
          continue;
        }
      }
    }
    rest.push_back(i);
  }
  cell.loose.swap(rest);
}

void CEdgeGrid::Emit(Cell& cell, Node& node) {
  node.mode = cell.mode;
  node.corner = static_cast<std::uint8_t>(std::max(cell.corner, 0));
  node.begin = static_cast<std::int32_t>(m_items.size());
  if (cell.mode == kChains) {
    node.heads = static_cast<std::int32_t>(m_heads.size());
    node.chains = static_cast<std::uint8_t>(cell.chainCount);
    for (int k = 0; k < cell.chainCount; ++k) EmitChain(cell, k);
    if (!cell.pockets.empty()) {
      EmitPockets(cell);
      node.flags |= kPockets;
    }
    if (!cell.loose.empty()) node.flags |= kLoose;
    for (const std::vector<int>* list : {&cell.loose, &cell.fringe}) {
      m_items.push_back(static_cast<std::int32_t>(list->size()));
      m_items.insert(m_items.end(), list->begin(), list->end());
    }
  } else if (cell.mode == kScan) {
    m_items.push_back(static_cast<std::int32_t>(cell.lines.size()));
    m_items.insert(m_items.end(), cell.lines.begin(), cell.lines.end());
  }
}

void CEdgeGrid::SetFrame(Head& head, const GuideFrame& frame) {
  head.ax = static_cast<float>(frame.apex.x);
  head.ay = static_cast<float>(frame.apex.y);
  head.gx = static_cast<float>(frame.g.x);
  head.gy = static_cast<float>(frame.g.y);
  head.hx = static_cast<float>(frame.h.x);
  head.hy = static_cast<float>(frame.h.y);
  head.w = static_cast<float>(frame.w);
  head.kx = static_cast<float>(frame.k.x);
  head.ky = static_cast<float>(frame.k.y);
}

void CEdgeGrid::SetGuess(Head& head, const std::vector<double>& at) {
  const int n = static_cast<int>(at.size()), bins = std::max(1, n / kItemsPerBin);
  const double first = at.front(), last = at.back();
  head.u0 = static_cast<float>(first);
  head.perBin = last > first ? static_cast<float>(bins / (last - first)) : 0.0f;
  head.bins = bins;
  head.table = static_cast<std::int32_t>(m_guesses.size());
  const double width = 1 / static_cast<double>(head.perBin);
  int i = 0;
  for (int b = 0; b < bins; ++b) {
    const double from = head.perBin > 0 ? head.u0 + b * width : first;
    while (i < n - 1 && at[i] < from) ++i;
    m_guesses.push_back(static_cast<std::uint16_t>(i));
  }
}

double CEdgeGrid::FloatBound(const CBox2d& box) const { return kFloatBound * (box.Width() + box.Height()) + m_slack; }

// A chain's search starts where the guide's coordinate puts the point; the
// chords nest, so that wherever it starts, the search finds the chords the
// point lies beyond.
void CEdgeGrid::EmitChain(Cell& cell, int chainIndex) {
  const std::vector<Cell::Span>& chain = cell.chains[chainIndex];
  const auto& all = m_region.Lines();
  const CBox2d& box = cell.box;
  const CVec2d o = Corner(box, cell.corner);
  const int n = static_cast<int>(chain.size());
  const double err = FloatBound(box);
  Head head;
  head.err = static_cast<float>(err);
  head.chords = static_cast<std::int32_t>(m_chords.size());
  head.count = n;
  // Unit normals towards the far side, and offsets from the corner.
  std::vector<CVec2d>& normals = cell.normals;
  std::vector<double>& offsets = cell.offsets;
  normals.resize(n);
  offsets.resize(n);
  int prefix = 0;
  for (int k = 0; k < n; ++k) {
    const Cell::Span& c = chain[k];
    normals[k] = UnitNormal(all[c.line], c.leftFar);
    offsets[k] = -normals[k].Dot(all[c.line].a - o);
    prefix += c.leftFar ? 1 : -1;
    m_chords.push_back({static_cast<float>(normals[k].x), static_cast<float>(normals[k].y),
                        static_cast<float>(offsets[k]), prefix});
    m_codes.push_back(c.leftFar ? c.line : ~c.line);
  }
  CVec2d corners[4];
  for (int k = 0; k < 4; ++k) corners[k] = Corner(box, k) - o;
  const GuideFrame frame = MakeFrame(corners, normals, offsets, normals[n / 2], err);
  SetFrame(head, frame);
  // A point's place is first guessed from where the chords' middles lie.
  std::vector<double>& middles = cell.places;
  middles.resize(n);
  for (int k = 0; k < n; ++k) middles[k] = frame.U((chain[k].from + chain[k].to) * 0.5 - o);
  SetGuess(head, middles);
  m_heads.push_back(head);
}

// A pocket is a candidate where the guide's coordinate lies in its far
// part's range, widened by every rounding of the coordinate and by the band
// of the boundary test (its lines are tested there too). The pockets are
// kept by the start of their ranges, so that the candidates are those
// starting between u less the widest range and u, found by a search.
void CEdgeGrid::EmitPockets(Cell& cell) {
  const CBox2d& box = cell.box;
  const CVec2d o = Corner(box, cell.corner);
  const double err = FloatBound(box);
  const std::vector<Cell::Pocket>& pockets = cell.pockets;
  const int n = static_cast<int>(pockets.size());
  const auto& all = m_region.Lines();
  CVec2d corners[4];
  for (int k = 0; k < 4; ++k) corners[k] = Corner(box, k) - o;
  // Both lines of every pocket, towards its far side.
  std::vector<CVec2d>& normals = cell.normals;
  std::vector<double>& offsets = cell.offsets;
  normals.resize(2 * n);
  offsets.resize(2 * n);
  for (int k = 0; k < 2 * n; ++k) {
    const Cell::Pocket& w = pockets[k / 2];
    const CLineEdge& e = all[w.line + k % 2];
    normals[k] = UnitNormal(e, w.leftFar);
    offsets[k] = -normals[k].Dot(e.a - o);
  }
  const GuideFrame frame = MakeFrame(corners, normals, offsets, normals[n / 2 * 2], err);
  double cornerU[4], cornerS[4];
  for (int k = 0; k < 4; ++k) cornerU[k] = frame.U(corners[k]), cornerS[k] = frame.S(corners[k]);
  // The rounding of the second coordinate at a query: of the offsets, the
  // difference from the apex and the product (k is a unit vector).
  double reach = 0;
  for (const CVec2d& c : corners) reach = std::max(reach, std::sqrt((c - frame.apex).SqLength()));
  const double widenS = err + 2 * m_pad + 2 * m_slack + 1e-6 * (reach + box.Width() + box.Height());
  // Each pocket's range in u and in the second coordinate: its far part's
  // corners, border points and vertex.
  auto &ranges = cell.ranges, &sRanges = cell.sRanges;
  ranges.resize(n);
  sRanges.resize(n);
  for (int k = 0; k < n; ++k) {
    const Cell::Pocket& w = pockets[k];
    const CVec2d at[3] = {w.from - o, w.vertex - o, w.to - o};
    double lo = frame.U(at[0]), hi = lo, sLo = frame.S(at[0]), sHi = sLo;
    for (int j = 1; j < 3; ++j) {
      const double u = frame.U(at[j]), s = frame.S(at[j]);
      lo = std::min(lo, u), hi = std::max(hi, u);
      sLo = std::min(sLo, s), sHi = std::max(sHi, s);
    }
    for (int c = 0; c < 4; ++c) {
      const double f1 = normals[2 * k].Dot(corners[c]) + offsets[2 * k];
      const double f2 = normals[2 * k + 1].Dot(corners[c]) + offsets[2 * k + 1];
      const bool maybeFar = w.both ? f1 >= -err && f2 >= -err : f1 >= -err || f2 >= -err;
      if (!maybeFar) continue;
      lo = std::min(lo, cornerU[c]), hi = std::max(hi, cornerU[c]);
      sLo = std::min(sLo, cornerS[c]), sHi = std::max(sHi, cornerS[c]);
    }
    const double widen = frame.lipschitz * (err + w.err + 2 * m_pad + 2 * m_slack) + frame.roundoff;
    ranges[k] = {lo - widen, hi + widen};
    sRanges[k] = {sLo - widenS - w.err, sHi + widenS + w.err};
  }
  std::vector<int>& order = cell.order;
  order.resize(n);
  for (int k = 0; k < n; ++k) order[k] = k;
  // A wide pocket (its far part taking the cell's corner side, or lying
  // across the cell) would make every pocket after it a candidate: such
  // pockets come last and are tested at every point.
  std::vector<char>& wide = cell.wide;
  wide.resize(n);
  for (int k = 0; k < n; ++k) wide[k] = ranges[k].second - ranges[k].first > (frame.u1 - frame.u0) / 8;
  std::sort(order.begin(), order.end(), [&](int x, int y) {
    return wide[x] != wide[y] ? wide[y] != 0 : ranges[x].first < ranges[y].first;
  });
  const int guided = static_cast<int>(std::count(wide.begin(), wide.end(), 0));
  Head head;
  head.guided = guided;
  head.err = static_cast<float>(err);
  head.chords = static_cast<std::int32_t>(m_wedges.size());
  head.count = n;
  double span = 0;
  for (int k = 0; k < n; ++k) {
    const Cell::Pocket& w = pockets[order[k]];
    Wedge rec;
    for (int j = 0; j < 2; ++j) {
      rec.lines[j][0] = static_cast<float>(normals[2 * order[k] + j].x);
      rec.lines[j][1] = static_cast<float>(normals[2 * order[k] + j].y);
      rec.lines[j][2] = static_cast<float>(offsets[2 * order[k] + j]);
    }
    const std::int32_t value = w.line * 2 + (w.both ? 1 : 0);
    rec.code = w.leftFar ? value : ~value;
    const float start = FloatBelow(ranges[order[k]].first);
    if (k < guided) span = std::max(span, ranges[order[k]].second - start);
    m_wedges.push_back(rec);
    m_starts.push_back(start);
  }
  head.span = FloatAbove(span);
  // The second coordinate's ranges, rounded outwards; empty where there
  // are no such pockets.
  double from[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  double to[2] = {-from[0], -from[1]};
  for (int k = 0; k < n; ++k) {
    const int g = k < guided ? 0 : 1;
    from[g] = std::min(from[g], sRanges[order[k]].first);
    to[g] = std::max(to[g], sRanges[order[k]].second);
  }
  head.guidedFrom = FloatBelow(from[0]);
  head.guidedTo = FloatAbove(to[0]);
  head.othersFrom = FloatBelow(from[1]);
  head.othersTo = FloatAbove(to[1]);
  SetFrame(head, frame);
  if (guided > 0) {
    std::vector<double>& starts = cell.places;
    starts.resize(guided);
    for (int k = 0; k < guided; ++k) starts[k] = ranges[order[k]].first;
    SetGuess(head, starts);
  }
  m_heads.push_back(head);
}

bool CEdgeGrid::CrossingCount(const CVec2d& from, const CVec2d& to, const int* lines, int count, int& winding) const {
  const auto& all = m_region.Lines();
  for (int k = 0; k < count; ++k) {
    const CLineEdge& e = all[lines[k]];
    if (BoxesApart(e.a, e.b, from, to)) continue;
    // An end of the segment on the edge's line but off the edge: the
    // segment meets the line there only, so not the edge.
    const int st = Side(e.a, e.b, to), sf = Side(e.a, e.b, from);
    if (st * sf >= 0) continue;
    // The path through a vertex has no count of its own.
    const int sa = Side(from, to, e.a), sb = Side(from, to, e.b);
    if (sa == 0 || sb == 0) return false;
    if (sa == sb) continue;
    winding += st;
  }
  return true;
}

void CEdgeGrid::Build(double incidences) {
  const auto& lines = m_region.Lines();
  const auto& arcs = m_region.Arcs();
  const auto& loopOf = m_region.LineLoops();
  const auto& arcLoop = m_region.ArcLoops();
  const int columns = m_grid.Columns(), rows = m_grid.Rows(), cellCount = m_grid.CellCount();
  const double slack = 2 * m_pad;
  CCellLists lineLists, arcLists;
  lineLists.Build(cellCount, static_cast<int>(lines.size()),
                  [&](int i, auto&& onCell) { m_grid.VisitSegment(lines[i].a, lines[i].b, slack, onCell); },
                  static_cast<std::size_t>(1.25 * incidences));
  // Room for the chords and pockets at most (one growth where loose edges
  // pair up by more than half).
  m_chords.reserve(lineLists.items.size());
  m_codes.reserve(lineLists.items.size());
  m_wedges.reserve(lines.size() / 2);
  m_starts.reserve(lines.size() / 2);
  arcLists.Build(cellCount, static_cast<int>(arcs.size()),
                 [&](int i, auto&& onCell) { m_grid.VisitBox(arcs[i].box, slack, onCell); });
  const auto makeCell = [&](int k, Cell& cell) {
    const int c = k % columns, r = k / columns;
    cell.box = CBox2d(CVec2d(m_xs[c], m_ys[r]), CVec2d(m_xs[c + 1], m_ys[r + 1]));
    cell.lines.assign(lineLists.items.begin() + lineLists.start[k], lineLists.items.begin() + lineLists.start[k + 1]);
    cell.arcs = arcLists.start[k + 1] > arcLists.start[k];
  };

  // Every cell's corner, loop and lists, then the windings at those corners
  // by one sweep along each line of the grid: the crossing counts of the
  // rays from two points of a line differ only by the edges between them,
  // which the cells along it list. Scanned and split cells need the
  // windings first: they are laid out after the sweep.
  std::vector<std::int8_t> corner(cellCount);
  std::vector<int> cellLoop(cellCount), later;
  m_nodes.assign(cellCount, Node());
  Cell cell;
  for (int k = 0; k < cellCount; ++k) {
    makeCell(k, cell);
    Analyse(cell);
    corner[k] = static_cast<std::int8_t>(cell.mode == kPlain ? -1 : cell.corner);
    cellLoop[k] = cell.loop;
    if (cell.mode == kScan || (cell.mode == kChains && static_cast<int>(cell.loose.size()) > kLooseLimit))
      later.push_back(k);
    else
      Emit(cell, m_nodes[k]);
  }
  std::vector<std::vector<LoopWinding>> scanWindings(cellCount);
  const int loopCount = static_cast<int>(m_region.Loops().size());
  std::vector<int> winding(loopCount, 0), active;
  const auto inRegion = [&](int loop, int value) {
    return m_region.InRegion([&](size_t i) { return static_cast<int>(i) == loop ? value : winding[i]; });
  };
  const auto record = [&](int c, int r, int k) {
    if (c < 0 || c >= columns || r < 0 || r >= rows) return;
    const int cellIndex = m_grid.Cell(c, r);
    if (corner[cellIndex] != k) return;
    Node& node = m_nodes[cellIndex];
    const int loop = cellLoop[cellIndex];
    if (loop == -2) {
      for (int l : active)
        if (winding[l] != 0) scanWindings[cellIndex].push_back({l, winding[l]});
      return;
    }
    node.winding = loop >= 0 ? winding[loop] : 0;
    node.flags |= static_cast<std::uint8_t>((inRegion(loop, 0) ? kInZero : 0) | (inRegion(loop, 1) ? kInNonZero : 0));
  };
  for (int r = 0; r <= rows; ++r) {
    for (int l : active) winding[l] = 0;
    active.clear();
    const double y = m_ys[r];
    const int below = std::min(r, rows - 1);
    for (int c = 0; c <= columns; ++c) {
      if (c > 0) {
        const int k = m_grid.Cell(c - 1, below);
        const CVec2d from(m_xs[c - 1], y), to(m_xs[c], y);
        const auto change = [&](int loop, int by) {
          if (by == 0) return;
          if (winding[loop] == 0) active.push_back(loop);
          winding[loop] += by;
        };
        for (int i = lineLists.start[k]; i < lineLists.start[k + 1]; ++i) {
          const CLineEdge& e = lines[lineLists.items[i]];
          change(loopOf[lineLists.items[i]], RayCrossing(e.a, e.b, to) - RayCrossing(e.a, e.b, from));
        }
        for (int i = arcLists.start[k]; i < arcLists.start[k + 1]; ++i) {
          const CArcEdge& e = arcs[arcLists.items[i]];
          change(arcLoop[arcLists.items[i]], ArcRayCrossing(e, to) - ArcRayCrossing(e, from));
        }
        active.erase(std::remove_if(active.begin(), active.end(), [&](int l) { return winding[l] == 0; }),
                     active.end());
        std::sort(active.begin(), active.end());
        active.erase(std::unique(active.begin(), active.end()), active.end());
      }
      record(c, r, 0);
      record(c - 1, r, 1);
      record(c - 1, r - 1, 2);
      record(c, r - 1, 3);
    }
  }

  for (int k : later) {
    makeCell(k, cell);
    Analyse(cell);
    Node& node = m_nodes[k];
    if (cell.mode == kScan) {
      Emit(cell, node);
      const auto& list = scanWindings[k];
      if (static_cast<int>(list.size()) > kMaxLoops) node.mode = kPlain;
      m_items.push_back(static_cast<std::int32_t>(list.size()));
      for (const LoopWinding& lw : list) {
        m_items.push_back(lw.loop);
        m_items.push_back(lw.winding);
      }
    } else {
      Split(cell, k);
    }
  }
  for (auto* v : {&m_items, &m_codes}) v->shrink_to_fit();
  m_guesses.shrink_to_fit();
  m_nodes.shrink_to_fit();
  m_heads.shrink_to_fit();
  m_chords.shrink_to_fit();
  m_wedges.shrink_to_fit();
  m_starts.shrink_to_fit();
}

// A finer grid over a cell whose edges end in it by the dozen: every piece
// in it belongs to one loop, so the finer cells' windings are the cell's
// own changed by the edges between its corner and theirs.
void CEdgeGrid::Split(Cell& parent, int nodeIndex) {
  const auto& all = m_region.Lines();
  const int m = std::clamp(static_cast<int>(std::ceil(std::sqrt(parent.loose.size() / 8.0))), 2, kMaxSplit);
  const CBox2d& box = parent.box;
  const CVec2d origin = Corner(box, parent.corner);
  const Node head = m_nodes[nodeIndex];
  std::vector<int> windings((m + 1) * (m + 1));
  std::vector<std::uint8_t> known((m + 1) * (m + 1));
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= m; ++i) {
      const CVec2d q(SubLine(box.min.x, box.max.x, i, m), SubLine(box.min.y, box.max.y, j, m));
      int w = head.winding;
      known[j * (m + 1) + i] =
          CrossingCount(origin, q, parent.lines.data(), static_cast<int>(parent.lines.size()), w);
      windings[j * (m + 1) + i] = w;
    }
  const int first = static_cast<int>(m_nodes.size());
  m_nodes.resize(first + m * m);
  Node& node = m_nodes[nodeIndex];
  node.mode = kSplit;
  node.chains = static_cast<std::uint8_t>(m);
  node.begin = first;
  Cell cell;
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < m; ++i) {
      cell.box = CBox2d(CVec2d(SubLine(box.min.x, box.max.x, i, m), SubLine(box.min.y, box.max.y, j, m)),
                        CVec2d(SubLine(box.min.x, box.max.x, i + 1, m), SubLine(box.min.y, box.max.y, j + 1, m)));
      CBox2d reach = cell.box;
      reach.Inflate(2 * m_pad);
      cell.lines.clear();
      for (int e : parent.lines)
        if (!BoxesApart(all[e].a, all[e].b, reach.min, reach.max)) cell.lines.push_back(e);
      const int at[4] = {j * (m + 1) + i, j * (m + 1) + i + 1, (j + 1) * (m + 1) + i + 1, (j + 1) * (m + 1) + i};
      for (int k = 0; k < 4; ++k) cell.known[k] = known[at[k]] != 0;
      Analyse(cell);
      Node& child = m_nodes[first + j * m + i];
      child.flags = head.flags & (kInZero | kInNonZero);
      Emit(cell, child);
      child.winding = cell.mode == kChains ? windings[at[cell.corner]] : 0;
      if (cell.mode == kScan) child.mode = kPlain;
    }
}

float CEdgeGrid::GuideU(const Head& head, float dx, float dy) {
  const float rx = dx - head.ax, ry = dy - head.ay;
  return (head.gx * rx + head.gy * ry) / (head.hx * rx + head.hy * ry + head.w);
}

int CEdgeGrid::Guess(const Head& head, float u, int count) const {
  // A NaN guesses the first item. Within its bin, the guess is the item as
  // far between the bin's first and the next bin's as u lies in the bin.
  const float at = (u - head.u0) * head.perBin;
  if (!(at > 0)) return m_guesses[head.table];
  const int last = head.bins - 1;
  const int bin = at < static_cast<float>(last) ? static_cast<int>(at) : last;
  const int first = m_guesses[head.table + bin];
  const int next = bin < last ? m_guesses[head.table + bin + 1] : count;
  const float within = std::min(at - static_cast<float>(bin), 1.0f);
  return std::min(first + static_cast<int>(within * static_cast<float>(next - first)), count - 1);
}

bool CEdgeGrid::Classify(const CVec2d& p, double tol, ValuePosition& result) const {
  if (!(tol <= m_pad) || !p.IsFinite()) return false;
  const CBox2d& grid = m_grid.Box();
  if (!grid.Contains(p)) {
    result = kPosOutside;
    return true;
  }
  const int columns = m_grid.Columns(), rows = m_grid.Rows();
  const int c = Locate(p.x, m_xs.data(), columns, static_cast<int>((p.x - grid.min.x) * m_perWidth));
  const int r = Locate(p.y, m_ys.data(), rows, static_cast<int>((p.y - grid.min.y) * m_perHeight));
  CBox2d box(CVec2d(m_xs[c], m_ys[r]), CVec2d(m_xs[c + 1], m_ys[r + 1]));
  const Node* node = &m_nodes[m_grid.Cell(c, r)];
  if (node->mode == kSplit) {
    const int m = node->chains;
    double xs[2], ys[2];
    const int i = std::clamp(static_cast<int>((p.x - box.min.x) / box.Width() * m), 0, m - 1);
    const int j = std::clamp(static_cast<int>((p.y - box.min.y) / box.Height() * m), 0, m - 1);
    int si = i, sj = j;
    while (si > 0 && p.x < SubLine(box.min.x, box.max.x, si, m)) --si;
    while (si < m - 1 && p.x > SubLine(box.min.x, box.max.x, si + 1, m)) ++si;
    while (sj > 0 && p.y < SubLine(box.min.y, box.max.y, sj, m)) --sj;
    while (sj < m - 1 && p.y > SubLine(box.min.y, box.max.y, sj + 1, m)) ++sj;
    xs[0] = SubLine(box.min.x, box.max.x, si, m);
    xs[1] = SubLine(box.min.x, box.max.x, si + 1, m);
    ys[0] = SubLine(box.min.y, box.max.y, sj, m);
    ys[1] = SubLine(box.min.y, box.max.y, sj + 1, m);
    box = CBox2d(CVec2d(xs[0], ys[0]), CVec2d(xs[1], ys[1]));
    node = &m_nodes[node->begin + sj * m + si];
  }
  if (node->mode == kPlain || !box.Contains(p)) return false;
  const CVec2d corner = Corner(box, node->corner);
  if (node->mode == kScan) return ClassifyScan(p, corner, *node, tol, result);

  const CLineEdge* lines = m_region.Lines().data();
  // Within this of p the boundary test is in doubt unless made edge by edge.
  const double band = tol + 2 * m_slack;
  const bool inside = p.x - band >= box.min.x && p.x + band <= box.max.x && p.y - band >= box.min.y &&
                      p.y + band <= box.max.y;
  const float dx = static_cast<float>(p.x - corner.x), dy = static_cast<float>(p.y - corner.y);
  int winding = node->winding;
  const Head* heads = m_heads.data() + node->heads;
  const int chains = node->chains;
  // At large N every chord or pocket first guessed is a cache miss of its
  // own: their loads go out together.
  int guess[kMaxChains + 1];
  float pocketU = 0;
  bool nearGuided = false, nearOthers = false;
  for (int k = 0; k < chains; ++k) {
    const Head& head = heads[k];
    guess[k] = Guess(head, GuideU(head, dx, dy), head.count);
    // The answer lies at the guess or next to it.
    const Chord* at = m_chords.data() + head.chords + guess[k];
    __builtin_prefetch(at - (guess[k] > 0 ? 1 : 0));
    __builtin_prefetch(at);
    __builtin_prefetch(at + (guess[k] + 1 < head.count ? 1 : 0));
  }
  if (node->flags & kPockets) {
    // Where the second coordinate is no number, every pocket is needed.
    const Head& head = heads[chains];
    const float s = head.kx * (dx - head.ax) + head.ky * (dy - head.ay);
    nearGuided = head.guided > 0 && !(s < head.guidedFrom || s > head.guidedTo);
    nearOthers = head.guided < head.count && !(s < head.othersFrom || s > head.othersTo);
    if (nearGuided) {
      pocketU = GuideU(head, dx, dy);
      guess[chains] = Guess(head, pocketU, head.guided);
      const int at = head.chords + guess[chains];
      __builtin_prefetch(m_starts.data() + at);
      __builtin_prefetch(m_wedges.data() + at - (guess[chains] > 0 ? 1 : 0));
      __builtin_prefetch(m_wedges.data() + at);
    }
    if (nearOthers) __builtin_prefetch(m_wedges.data() + head.chords + head.guided);
  }

  // Set when p lies on a chord's line: on the boundary or the plain way.
  int onLine = 0;
  for (int k = 0; k < chains; ++k) {
    const Head& head = heads[k];
    const Chord* chords = m_chords.data() + head.chords;
    const std::int32_t* codes = m_codes.data() + head.chords;
    const int n = head.count;
    const float err = head.err;
    const auto value = [&](int i) { return chords[i].a * dx + chords[i].b * dy + chords[i].c; };
    // The chords with p on their far side come first. Mostly the guess
    // and its neighbours show where they end, as their values' signs
    // (the neighbours beyond the ends count as beyond and short of p);
    // else a search finds it.
    const int g = guess[k];
    const float before = g > 0 ? value(g - 1) : std::numeric_limits<float>::infinity();
    const float at = value(g);
    const float after = g + 1 < n ? value(g + 1) : -std::numeric_limits<float>::infinity();
    int lo = g + (at > 0 ? 1 : 0);
    if (!(before > err && after < -err && std::fabs(at) > err))
      lo = PrefixFrom(g, n, [&](int i) {
        const float f = value(i);
        if (std::fabs(f) > err) return f > 0;
        const CLineEdge& e = lines[codes[i] >= 0 ? codes[i] : ~codes[i]];
        const int side = Side(e.a, e.b, p);
        if (side == 0) onLine = OnLine(e.a, e.b, p, tol) ? 1 : -1;
        return (side > 0) == (codes[i] >= 0);
      });
    if (onLine < 0) return false;
    if (onLine > 0) {
      result = kPosOnBoundary;
      return true;
    }
    if (lo > 0) winding += chords[lo - 1].prefix;
    // Of a chain, only the chords on either side of p can come within the
    // tolerance of it while the disc round p lies in the cell; a chord's
    // value is its distance.
    for (int i = std::max(lo - 1, 0); i < std::min(lo + 1, n) && inside; ++i) {
      if (std::fabs(value(i)) > band + err) continue;
      const CLineEdge& e = lines[codes[i] >= 0 ? codes[i] : ~codes[i]];
      if (!NearSegment(e, p, band)) continue;
      if (!OnLine(e.a, e.b, p, tol)) return false;
      result = kPosOnBoundary;
      return true;
    }
  }
  if (node->flags & kPockets) {
    const Head& head = heads[chains];
    const Wedge* wedges = m_wedges.data() + head.chords;
    const float* starts = m_starts.data() + head.chords;
    const float err = head.err, at = pocketU;
    // The guided pockets whose range holds u start between u less the
    // widest range and u (all of them where u is no number).
    int first = 0, last = nearGuided ? head.guided : 0;
    if (std::isfinite(at) && last > 0) {
      const float from = at - head.span;
      first = PrefixFrom(guess[chains], last, [&](int i) { return starts[i] < from; });
      last = std::max(first, PrefixFrom(guess[chains], last, [&](int i) { return starts[i] <= at; }));
    }
    // The pockets the guide finds, then those tested everywhere.
    const int ranges[2][2] = {{first, last}, {head.guided, nearOthers ? head.count : head.guided}};
    for (const auto& range : ranges)
      for (int i = range[0]; i < range[1]; ++i) {
        const Wedge& w = wedges[i];
        const float f[2] = {w.lines[0][0] * dx + w.lines[0][1] * dy + w.lines[0][2],
                            w.lines[1][0] * dx + w.lines[1][1] * dy + w.lines[1][2]};
        const int value = w.code >= 0 ? w.code : ~w.code, edge = value >> 1;
        bool far[2] = {f[0] > 0, f[1] > 0};
        if (!(std::fabs(f[0]) > err && std::fabs(f[1]) > err))
          for (int j = 0; j < 2; ++j) {
            const CLineEdge& e = lines[edge + j];
            const int side = Side(e.a, e.b, p);
            if (side == 0) {
              if (!OnLine(e.a, e.b, p, tol)) return false;
              result = kPosOnBoundary;
              return true;
            }
            far[j] = (side > 0) == (w.code >= 0);
          }
        if ((value & 1) ? far[0] && far[1] : far[0] || far[1]) winding += w.code >= 0 ? 1 : -1;
        for (int j = 0; j < 2 && inside; ++j) {
          if (std::fabs(f[j]) > band + err) continue;
          const CLineEdge& e = lines[edge + j];
          if (!NearSegment(e, p, band)) continue;
          if (!OnLine(e.a, e.b, p, tol)) return false;
          result = kPosOnBoundary;
          return true;
        }
      }
  }
  if (!(node->flags & kLoose) && inside) {
    result = (winding != 0 ? node->flags & kInNonZero : node->flags & kInZero) ? kPosInside : kPosOutside;
    return true;
  }
  const std::int32_t* it = m_items.data() + node->begin;
  const int looseCount = *it++;  for (const std::int32_t* end = it + looseCount; it != end; ++it) {
    const CLineEdge& e = lines[*it];
    if (OnLine(e.a, e.b, p, tol)) {
      result = kPosOnBoundary;
      return true;
    }
    if (!CrossingCount(corner, p, it, 1, winding)) return false;
  }
  if (!inside) {
    const int fringeCount = *it++;
    for (int k = 0; k < node->chains; ++k)
      for (int i = heads[k].chords, end = i + heads[k].count; i < end; ++i) {
        const CLineEdge& e = lines[m_codes[i] >= 0 ? m_codes[i] : ~m_codes[i]];
        if (OnLine(e.a, e.b, p, tol)) {
          result = kPosOnBoundary;
          return true;
        }
      }
    if (node->flags & kPockets) {
      const Head& head = heads[node->chains];
      for (int i = head.chords, end = i + head.count; i < end; ++i)
        for (int j = 0; j < 2; ++j) {
          const CLineEdge& e = lines[((m_wedges[i].code >= 0 ? m_wedges[i].code : ~m_wedges[i].code) >> 1) + j];
          if (OnLine(e.a, e.b, p, tol)) {
            result = kPosOnBoundary;
            return true;
          }
        }
    }
    for (const std::int32_t* end = it + fringeCount; it != end; ++it)
      if (OnLine(lines[*it].a, lines[*it].b, p, tol)) {
        result = kPosOnBoundary;
        return true;
      }
  }
  result = (winding != 0 ? node->flags & kInNonZero : node->flags & kInZero) ? kPosInside : kPosOutside;
  return true;
}

bool CEdgeGrid::ClassifyScan(const CVec2d& p, const CVec2d& corner, const Node& node, double tol,
                             ValuePosition& result) const {
  const CLineEdge* lines = m_region.Lines().data();
  const auto& loopOf = m_region.LineLoops();
  const std::int32_t* it = m_items.data() + node.begin;
  const int lineCount = *it++;
  const std::int32_t* listed = it;
  it += lineCount;
  LoopWinding local[kMaxLoops];
  int count = *it++;
  for (int k = 0; k < count; ++k) local[k] = {it[2 * k], it[2 * k + 1]};
  for (int k = 0; k < lineCount; ++k) {
    const CLineEdge& e = lines[listed[k]];
    if (OnLine(e.a, e.b, p, tol)) {
      result = kPosOnBoundary;
      return true;
    }
    int delta = 0;
    if (!CrossingCount(corner, p, listed + k, 1, delta)) return false;
    if (delta == 0) continue;
    const int loop = loopOf[listed[k]];
    int i = 0;
    while (i < count && local[i].loop != loop) ++i;
    if (i == count) {
      if (count == kMaxLoops) return false;
      local[count++] = {loop, 0};
    }
    local[i].winding += delta;
  }
  const auto& loops = m_region.Loops();
  bool inside = false;
  for (int i = 0; i < count && !inside; ++i) {
    const int o = local[i].loop;
    if (local[i].winding == 0 || loops[o].outer != o) continue;
    inside = true;
    for (int j = 0; j < count; ++j)
      if (local[j].loop != o && loops[local[j].loop].outer == o && local[j].winding != 0) inside = false;
  }
  result = inside ? kPosInside : kPosOutside;
  return true;
}

std::size_t CEdgeGrid::Bytes() const {
  return sizeof(*this) + m_nodes.capacity() * sizeof(Node) +
         (m_items.capacity() + m_codes.capacity()) * sizeof(std::int32_t) + m_heads.capacity() * sizeof(Head) +
         m_chords.capacity() * sizeof(Chord) + m_wedges.capacity() * sizeof(Wedge) + m_starts.capacity() * sizeof(float) +
         m_guesses.capacity() * sizeof(std::uint16_t) +
         (m_xs.capacity() + m_ys.capacity()) * sizeof(double);
}

}  // namespace kora
