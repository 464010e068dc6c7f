#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/NearestPoint.h"

namespace kora {

namespace {

// Indices of items bucketed by a key in [0, keys).
struct Buckets {
  std::vector<int> first, items;
  template <class Key>
  void Build(int keys, int count, const Key& key) {
    first.assign(keys + 1, 0);
    for (int k = 0; k < count; ++k) ++first[key(k) + 1];
    for (int i = 0; i < keys; ++i) first[i + 1] += first[i];
    items.resize(count);
    std::vector<int> at(first.begin(), first.end() - 1);
    for (int k = 0; k < count; ++k) items[at[key(k)]++] = k;
  }
};

}  // namespace

// Two consecutive lines of a chain that meet at an acute angle stay within
// the tolerance of each other from their joint out to the neck, where they
// are the tolerance apart. A curve that crosses or touches that stretch
// meets the two lines at places the tolerance cannot tell from the other
// line, though they may lie farther apart than the tolerance along it: left
// alone, each would be a vertex within the tolerance of a line it is not
// on, and a region on each side of the stretch would touch the other along
// it. So every split of one line there splits the other too, at the same
// point, and so does a new point at the neck: the stretch becomes one
// doubled edge of no width, whatever crosses it meets both lines at the
// same vertices, and the lines part only beyond the tolerance. The neck is
// left out where another curve passes within the tolerance of it, which
// would cross the doubled edge where it has no vertex. Lines with nothing
// on their thin stretch are left as they are.
void CArrangement::JoinThinWedges() {
  const auto line = [&](int i) -> const CLine2d* {
    const Input& in = m_inputs[i];
    return in.weight != 0 && in.curve->Type() == CCurve2d::kLine ? static_cast<const CLine2d*>(in.curve.get())
                                                                  : nullptr;
  };
  // The joints of lines at an acute angle, each by its first line, and the
  // parameters on each line within their thin stretch: from endFrom on at
  // the joint of a line's end, up to startTo at the joint of its start.
  const int n = InputCount();
  std::vector<double> neckAtEnd(n, 0), endFrom(n, HUGE_VAL), startTo(n, -HUGE_VAL);
  std::vector<int> jointAtStart(n, -1);
  bool anyWedge = false;
  for (const Chain& chain : m_chains)
    for (int k = 0; k < chain.inputCount; ++k) {
      if (k + 1 == chain.inputCount && !chain.closed) break;
      const int i = chain.firstInput + k, j = chain.firstInput + (k + 1) % chain.inputCount;
      const CLine2d* a = line(i);
      const CLine2d* b = line(j);
      // Both leave the joint: a backwards, b forwards.
      if (!a || !b || i == j || -a->Dir().Dot(b->Dir()) <= 0 ||
          m_points[m_endPoints[2 * i + 1]].SqDistance(m_points[m_endPoints[2 * j]]) > m_tol * m_tol)
        continue;
      const double sine = std::fabs(a->Dir().Cross(b->Dir()));
      const double shorter = std::min(a->EndT() - a->StartT(), b->EndT() - b->StartT());
      const double neck = sine * shorter > m_tol ? m_tol / sine : shorter;
      if (neck <= m_tol) continue;
      neckAtEnd[i] = neck;
      endFrom[i] = a->EndT() - neck;
      startTo[j] = b->StartT() + neck;
      jointAtStart[j] = i;
      anyWedge = true;
    }
  if (!anyWedge) return;
  // The joints with a split of another curve on their thin stretch.
  std::vector<char> crossed(n, 0);
  bool anyCrossed = false;
  for (const Split& s : m_splits) {
    const bool atEnd = s.t >= endFrom[s.input], atStart = s.t <= startTo[s.input];
    if (!(atEnd || atStart) || s.point == m_endPoints[2 * s.input] || s.point == m_endPoints[2 * s.input + 1])
      continue;
    if (atEnd) crossed[s.input] = 1;
    if (atStart) crossed[jointAtStart[s.input]] = 1;
    anyCrossed = true;
  }
  if (!anyCrossed) return;
  const int splitCount = static_cast<int>(m_splits.size());
  Buckets byInput, byPoint;
  byInput.Build(n, splitCount, [&](int k) { return m_splits[k].input; });
  byPoint.Build(static_cast<int>(m_points.size()), splitCount, [&](int k) { return m_splits[k].point; });
  // Splits line to at the points of from's splits that take(d, point), d
  // the length from the joint (along(t)); how far out the farthest lies,
  // or −1 when none does.
  const auto mirror = [&](int from, int to, auto&& along, auto&& take) {
    const CLine2d& target = *line(to);
    double farthest = -1;
    for (int k = byInput.first[from]; k < byInput.first[from + 1]; ++k) {
      const Split s = m_splits[byInput.items[k]];
      const double d = along(s.t);
      if (!take(d, s.point)) continue;
      const double t = (m_points[s.point] - target.Pos()).Dot(target.Dir());
      m_splits.push_back({std::min(std::max(t, target.StartT()), target.EndT()), to, s.point});
      farthest = std::max(farthest, d);
    }
    return farthest;
  };
  // The curves other than lines i and j through a point.
  const auto others = [&](int point, int i, int j, auto&& visit) {
    for (int q = byPoint.first[point]; q < byPoint.first[point + 1]; ++q) {
      const int other = m_splits[byPoint.items[q]].input;
      if (other != i && other != j && visit(other)) return true;
    }
    return false;
  };
  // Whether a curve other than lines i and j that meets one of them passes
  // within reach of p: every curve within the tolerance of a point between
  // the lines, no farther than the tolerance from each, meets one of them.
  const auto nearOther = [&](const CVec2d& p, int i, int j, double reach) {
    for (const int side : {i, j})
      for (int k = byInput.first[side]; k < byInput.first[side + 1]; ++k)
        if (others(m_splits[byInput.items[k]].point, i, j, [&](int other) {
              double t = 0;
              return NearestPointInRange(*m_inputs[other].curve, p, t).SqDistance(p) <= reach * reach;
            }))
          return true;
    return false;
  };
  // The length from the joint to the nearest split of input beyond from, or
  // to the input's far end.
  const auto nextSplit = [&](int input, auto&& along, double from, double length) {
    double next = length;
    for (int k = byInput.first[input]; k < byInput.first[input + 1]; ++k) {
      const double d = along(m_splits[byInput.items[k]].t);
      if (d > from) next = std::min(next, d);
    }
    return next;
  };
  for (const Chain& chain : m_chains) {
    for (int k = 0; k < chain.inputCount; ++k) {
      const int i = chain.firstInput + k;
      if (!crossed[i]) continue;
      const int j = chain.firstInput + (k + 1) % chain.inputCount;
      const CLine2d* a = line(i);
      const CLine2d* b = line(j);
      const double neck = neckAtEnd[i];
      const int jointA = m_endPoints[2 * i + 1], jointB = m_endPoints[2 * j];
      const double aEnd = a->EndT(), bStart = b->StartT();
      const auto alongA = [&](double t) { return aEnd - t; };
      const auto alongB = [&](double t) { return t - bStart; };
      const auto inside = [&](double d, int point) {
        return d >= 0 && d <= neck && point != jointA && point != jointB;
      };
      const double farthest = std::max(mirror(i, j, alongA, inside), mirror(j, i, alongB, inside));
      if (farthest < 0) continue;
      // The neck: clear of the farthest split, so that the two do not snap
      // together, and as near it as the other curves leave room, since the
      // chord from the neck to a line's next vertex turns by the lines'
      // distance there. It lies on the line whose next split is farther, so
      // that the chord to the nearer one turns; no other curve may come
      // within 1.5 tolerances of it, nor within the tolerance of the point
      // the other line moves from to meet it, so that no line the neck makes
      // crosses them. Where curves cross at the neck, it moves a little beyond.
      const double nextA = nextSplit(i, alongA, farthest, a->Length());
      const double nextB = nextSplit(j, alongB, farthest, b->Length());
      const bool onA = nextA >= nextB;
      const auto blocked = [&](double at) {
        const CVec2d pa = a->GetPoint(aEnd - at), pb = b->GetPoint(bStart + at);
        return nearOther(onA ? pa : pb, i, j, 1.5 * m_tol) || nearOther(onA ? pb : pa, i, j, m_tol);
      };
      const double last = 1.5 * std::max(neck, farthest) + 2 * m_tol;
      double at = farthest + 2 * m_tol;
      for (double clear = 4 * m_tol; at < last && blocked(at); clear *= 2) at = std::min(farthest + clear, last);
      if (at >= std::min(nextA, nextB) - m_tol || blocked(at)) continue;
      const int point = AddPoint(onA ? a->GetPoint(aEnd - at) : b->GetPoint(bStart + at));
      m_splits.push_back({aEnd - at, i, point});
      m_splits.push_back({bStart + at, j, point});
    }
  }
}

}  // namespace kora
