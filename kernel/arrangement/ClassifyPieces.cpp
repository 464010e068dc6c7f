#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/curves/Arc2d.h"
#include "kora/predicates/RayCrossing.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {

// The frame in which rays run along +x: the plane itself, or turned a
// quarter clockwise so that rays run along +y.
CVec2d Framed(const CVec2d& p, bool turned) { return turned ? CVec2d(p.y, -p.x) : p; }

double AngleOffset(double angle, double from, int sign) {
  double d = std::fmod(sign * (angle - from), kTwoPi);
  return d < 0 ? d + kTwoPi : d;
}

}  // namespace

int CArrangement::Crossings(int edge, const CVec2d& q, bool turned, double skipT) const {
  const CArrEdge& e = m_edges[edge];
  const CArrPiece& piece = m_pieces[e.piece];
  const CCurve2d& c = InputCurve(piece.input);
  const CVec2d a = Framed(m_vertices[e.v0].point, turned), b = Framed(m_vertices[e.v1].point, turned);
  if (c.Type() == CCurve2d::kLine) return RayCrossing(a, b, q);
  const double t0 = piece.t0, t1 = piece.t1;
  if (c.Type() == CCurve2d::kArc) {
    // Split at the frame's top and bottom into pieces monotone in y.
    const CArc2d& arc = static_cast<const CArc2d&>(c);
    const double r = arc.Radius(), from = arc.AngleAt(t0), sweep = (t1 - t0) / r;
    const int s = arc.ClockSign();
    const double extremes[2] = {turned ? kPi : kHalfPi, turned ? 0.0 : -kHalfPi};
    double offsets[4] = {0, 0, 0, sweep};
    int count = 1;
    for (double x : extremes) {
      const double d = AngleOffset(x, from, s);
      if (d > 1e-12 && d < sweep - 1e-12) offsets[count++] = d;
    }
    if (count == 3 && offsets[2] < offsets[1]) std::swap(offsets[1], offsets[2]);
    offsets[count] = sweep;
    const CVec2d centre = Framed(arc.Center(), turned);
    auto pointAt = [&](double d) {
      const double angle = from + s * d;
      return Framed(arc.Center() + CVec2d(std::cos(angle), std::sin(angle)) * r, turned);
    };
    const double skip = (skipT - t0) / r;
    int crossings = 0;
    CVec2d p = a;
    for (int i = 0; i < count; ++i) {
      const CVec2d n = i + 1 == count ? b : pointAt(offsets[i + 1]);
      const double lo = std::min(p.y, n.y), hi = std::max(p.y, n.y);
      const bool holdsQ = offsets[i] <= skip && skip <= offsets[i + 1];
      if (!holdsQ && lo <= q.y && q.y < hi) {
        const double side = pointAt(0.5 * (offsets[i] + offsets[i + 1])).x - centre.x;
        const double h = std::sqrt(std::max(0.0, r * r - (q.y - centre.y) * (q.y - centre.y)));
        if (centre.x + (side >= 0 ? h : -h) > q.x) crossings += n.y > p.y ? 1 : -1;
      }
      p = n;
    }
    return crossings;
  }
  // Other kinds as a fine polyline between the vertices.
  const int steps = 64;
  int crossings = 0;
  CVec2d p = a;
  const double step = (t1 - t0) / steps;
  for (int i = 1; i <= steps; ++i) {
    const CVec2d n = i == steps ? b : Framed(c.GetPoint(t0 + step * i), turned);
    const bool holdsQ = t0 + step * (i - 1) <= skipT && skipT <= t0 + step * i;
    if (!holdsQ) crossings += RayCrossing(p, n, q);
    p = n;
  }
  return crossings;
}

// The range of an edge's box across the rays of a frame, and its far end
// along them. Inline: a ray that scans every edge asks this of each.
inline void CArrangement::FramedBox(int edge, bool turned, double& lo, double& hi, double& far) const {
  if (m_curvedBox[edge] < 0) {
    // Lines are read as the chords between their vertices.
    const CArrEdge& e = m_edges[edge];
    const CVec2d a = Framed(m_vertices[e.v0].point, turned), b = Framed(m_vertices[e.v1].point, turned);
    lo = std::min(a.y, b.y) - m_tol;
    hi = std::max(a.y, b.y) + m_tol;
    far = std::max(a.x, b.x) + m_tol;
    return;
  }
  const CBox2d& box = m_curvedBoxes[m_curvedBox[edge]];
  lo = turned ? -box.max.x : box.min.y;
  hi = turned ? -box.min.x : box.max.y;
  far = turned ? box.max.y : box.max.x;
}

// Many rays: the edges go into strips across the rays, so that a ray meets
// only the edges of its strip.
void CArrangement::BuildStrips(bool turned) {
  CStrips& st = m_strips[turned];
  const int n = static_cast<int>(m_edges.size());
  double lo = 1e300, hi = -1e300, l, h, f;
  for (int i = 0; i < n; ++i) {
    FramedBox(i, turned, l, h, f);
    lo = std::min(lo, l);
    hi = std::max(hi, h);
  }
  const int count = std::max(1, std::min(4096, static_cast<int>(std::sqrt(static_cast<double>(n)))));
  st.lo = lo;
  st.step = hi > lo ? (hi - lo) / count : 1;
  auto strip = [&](double y) { return std::min(count - 1, std::max(0, static_cast<int>((y - st.lo) / st.step))); };
  st.lists.Build(count, n, [&](int i, auto&& onStrip) {
    if (m_edges[i].delta[0] == 0 && m_edges[i].delta[1] == 0) return;
    FramedBox(i, turned, l, h, f);
    for (int k = strip(l); k <= strip(h); ++k) onStrip(k);
  });
  st.built = true;
}

void CArrangement::WindingAt(const CVec2d& p, int except, bool turned, int winding[2]) const {
  winding[0] = winding[1] = 0;
  const CVec2d q = Framed(p, turned);
  auto visit = [&](int i) {
    if (i == except) return;
    const CArrEdge& e = m_edges[i];
    if (e.delta[0] == 0 && e.delta[1] == 0) return;
    double lo, hi, far;
    FramedBox(i, turned, lo, hi, far);
    if (q.y < lo || q.y > hi || far < q.x) return;
    const int c = Crossings(i, q, turned);
    winding[0] += c * e.delta[0];
    winding[1] += c * e.delta[1];
  };
  const CStrips& st = m_strips[turned];
  if (!st.built) {
    for (int i = 0; i < static_cast<int>(m_edges.size()); ++i) visit(i);
    return;
  }
  const int count = static_cast<int>(st.lists.start.size()) - 1;
  const int k = std::min(count - 1, std::max(0, static_cast<int>((q.y - st.lo) / st.step)));
  for (int j = st.lists.start[k]; j < st.lists.start[k + 1]; ++j) visit(st.lists.items[j]);
}

// The winding just right of an edge, from a ray leaving a point in its
// middle where it runs steeply across the ray.
void CArrangement::CastRay(int edge) {
  CArrEdge& e = m_edges[edge];
  const CArrPiece& piece = m_pieces[e.piece];
  const CCurve2d& c = InputCurve(piece.input);
  const double t0 = piece.t0, t1 = piece.t1;
  // Rays read a line as the chord between its vertices, which may run up to
  // the tolerance beside its carrier: a ray leaves the chord.
  const bool line = c.Type() == CCurve2d::kLine;
  const CVec2d& p0 = m_vertices[e.v0].point;
  const CVec2d chord = m_vertices[e.v1].point - p0;
  auto pointAt = [&](double t) { return line ? p0 + chord * ((t - t0) / (t1 - t0)) : c.GetPoint(t); };
  auto dirAt = [&](double t) { return line ? chord : c.GetFirstDer(t); };
  double bestT = 0, best = -1;
  bool turned = false;
  for (double f : {0.5, 0.3, 0.7, 0.4, 0.6}) {
    const double t = t0 + (t1 - t0) * f;
    const CVec2d d = dirAt(t).Normalized();
    if (std::fabs(d.y) > best) best = std::fabs(d.y), bestT = t, turned = false;
    if (std::fabs(d.x) > best) best = std::fabs(d.x), bestT = t, turned = true;
  }
  // A few rays scan all edges; past that, strips pay for themselves.
  if (++m_casts > 16 && !m_strips[turned].built) BuildStrips(turned);
  int w[2];
  const CVec2d origin = pointAt(bestT);
  WindingAt(origin, edge, turned, w);
  // A curved edge may cross the ray again further on.
  if (!line) {
    const int own = Crossings(edge, Framed(origin, turned), turned, bestT);
    for (int op = 0; op < 2; ++op) w[op] += own * e.delta[op];
  }
  // The ray leaves eastwards in the frame: east is right of an edge running up.
  const bool up = Framed(dirAt(bestT), turned).y > 0;
  for (int op = 0; op < 2; ++op) e.right[op] = up ? w[op] : w[op] - e.delta[op];
  m_known[edge] = 1;
}

// Carries the windings right of one piece across its end vertex to the next
// piece of its chain, adding the edges met while turning round the vertex on
// the right-hand side. False where the order round the vertex is unsure.
bool CArrangement::Carry(int fromPiece, int toPiece) {
  // The packed fields read once.
  const CArrPiece& from = m_pieces[fromPiece];
  const CArrPiece& to = m_pieces[toPiece];
  const int fromEdge = from.edge, toEdge = to.edge;
  const bool fromReversed = from.reversed, toReversed = to.reversed;
  const int v = PieceEnd(fromPiece);
  const CArrVertex& vx = m_vertices[v];
  if (PieceStart(toPiece) != v || vx.tied) return false;
  const CArrEdge& fe = m_edges[fromEdge];
  int w[2];
  for (int op = 0; op < 2; ++op) w[op] = fe.right[op] + (fromReversed ? fe.delta[op] : 0);
  const int n = vx.endCount;
  // Two ends of two edges: nothing lies between the arriving and the leaving one.
  if (n != 2 || fromEdge == toEdge) {
    const int in = EndIndex(v, fromEdge, fromReversed);
    const int out = EndIndex(v, toEdge, !toReversed);
    if (in < 0 || out < 0) return false;
    const int last = vx.firstEnd + n;
    for (int k = 1; k < n; ++k) {
      const int next = in + k;
      const int i = next < last ? next : next - n;
      if (i == out) break;
      const CArrEnd end = m_ends[i];
      const CArrEdge& g = m_edges[end.edge];
      for (int op = 0; op < 2; ++op) w[op] += end.atStart ? g.delta[op] : -g.delta[op];
    }
  }
  CArrEdge& te = m_edges[toEdge];
  for (int op = 0; op < 2; ++op) te.right[op] = w[op] - (toReversed ? te.delta[op] : 0);
  m_known[toEdge] = 1;
  return true;
}

void CArrangement::Classify() {
  // Widened by the tolerance: the crossing tests run on the snapped vertices,
  // which may lie a rounding error outside the curve's own box. Lines need
  // none kept: their vertices give it.
  m_curvedBox.assign(m_edges.size(), -1);
  m_curvedBoxes.clear();
  for (int i = 0; i < static_cast<int>(m_edges.size()); ++i) {
    if (InputCurve(m_pieces[m_edges[i].piece].input).Type() == CCurve2d::kLine) continue;
    CBox2d box = PieceBox(m_edges[i].piece);
    box.Inflate(m_tol);
    m_curvedBox[i] = static_cast<int>(m_curvedBoxes.size());
    m_curvedBoxes.push_back(box);
  }
  m_known.assign(m_edges.size(), 0);
  m_casts = 0;
  m_strips[0] = m_strips[1] = CStrips();
  for (const Chain& chain : m_chains) {
    int prev = -1;
    for (int i = chain.firstInput; i < chain.firstInput + chain.inputCount; ++i) {
      const Input& in = m_inputs[i];
      for (int p = in.firstPiece; p < in.firstPiece + in.pieceCount; ++p) {
        const int e = m_pieces[p].edge;
        if (!m_known[e] && (prev < 0 || !Carry(prev, p))) CastRay(e);
        prev = p;
      }
    }
  }
  // Every edge is known: the search structures go before the result is made.
  std::vector<int>().swap(m_curvedBox);
  std::vector<CBox2d>().swap(m_curvedBoxes);
  std::vector<char>().swap(m_known);
  m_strips[0] = m_strips[1] = CStrips();
}

}  // namespace kora
