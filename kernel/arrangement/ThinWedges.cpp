#include <algorithm>
#include <cmath>
#include <vector>

#include "kora/arrangement/Arrangement.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/NearestPoint.h"

namespace kora {

namespace {

// Indices of items bucketed by a key in [0, keys), leaving out the items
// whose key is negative.
struct Buckets {
  std::vector<int> first, items;
  template <class Key>
  void Build(int keys, int count, const Key& key) {
    first.assign(keys + 1, 0);
    for (int k = 0; k < count; ++k)
      if (key(k) >= 0) ++first[key(k) + 1];
    for (int i = 0; i < keys; ++i) first[i + 1] += first[i];
    items.resize(first[keys]);
    std::vector<int> at(first.begin(), first.end() - 1);
    for (int k = 0; k < count; ++k)
      if (key(k) >= 0) items[at[key(k)]++] = k;
  }
};

// The squared distance from p to a curve.
double SqDistance(const CCurve2d& curve, const CVec2d& p) {
  if (curve.Type() == CCurve2d::kLine) {
    const CLine2d& line = static_cast<const CLine2d&>(curve);
    const double t = std::min(std::max((p - line.Pos()).Dot(line.Dir()), line.StartT()), line.EndT());
    return line.GetPoint(t).SqDistance(p);
  }
  double t = 0;
  return NearestPointInRange(curve, p, t).SqDistance(p);
}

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
  // The splits of the crossed joints' lines, and all the splits at their
  // points, each in buckets of their own.
  std::vector<int> sideIndex(n, -1), pointIndex(m_points.size(), -1);
  int sides = 0, points = 0;
  for (const Chain& chain : m_chains)
    for (int k = 0; k < chain.inputCount; ++k)
      if (crossed[chain.firstInput + k])
        for (const int side : {chain.firstInput + k, chain.firstInput + (k + 1) % chain.inputCount})
          if (sideIndex[side] < 0) sideIndex[side] = sides++;
  const int splitCount = static_cast<int>(m_splits.size());
  Buckets byInput, byPoint;
  byInput.Build(sides, splitCount, [&](int k) { return sideIndex[m_splits[k].input]; });
  for (const int k : byInput.items)
    if (pointIndex[m_splits[k].point] < 0) pointIndex[m_splits[k].point] = points++;
  byPoint.Build(points, splitCount, [&](int k) { return pointIndex[m_splits[k].point]; });
  const auto splitsOf = [&](int input, auto&& visit) {
    const int side = sideIndex[input];
    for (int k = byInput.first[side]; k < byInput.first[side + 1]; ++k) visit(m_splits[byInput.items[k]]);
  };
  // The splits made here, kept apart until every joint has read the
  // splits it was given (the pieces clamp them to their curves' ranges).
  std::vector<Split> added;
  // Splits line to at the points of from's splits that take(d, point), d
  // the length from the joint (along(t)); how far out the farthest lies,
  // or −1 when none does.
  const auto mirror = [&](int from, int to, auto&& along, auto&& take) {
    const CLine2d& target = *line(to);
    double farthest = -1;
    splitsOf(from, [&](const Split& s) {
      const double d = along(s.t);
      if (!take(d, s.point)) return;
      farthest = std::max(farthest, d);
      added.push_back({(m_points[s.point] - target.Pos()).Dot(target.Dir()), to, s.point});
    });
    return farthest;
  };
  // The curves other than lines i and j through a point.
  const auto others = [&](int point, int i, int j, auto&& visit) {
    const int at = pointIndex[point];
    for (int q = byPoint.first[at]; q < byPoint.first[at + 1]; ++q) {
      const int other = m_splits[byPoint.items[q]].input;
      if (other != i && other != j && visit(other)) return true;
    }
    return false;
  };
  // Whether a curve other than lines i and j that meets one of them passes
  // within reach of p: every curve within the tolerance of a point between
  // the lines, no farther than the tolerance from each, meets one of them.
  const auto nearOther = [&](const CVec2d& p, int i, int j, double reach) {
    bool near = false;
    for (const int side : {i, j})
      splitsOf(side, [&](const Split& s) {
        near = near || others(s.point, i, j, [&](int other) {
                 return SqDistance(*m_inputs[other].curve, p) <= reach * reach;
               });
      });
    return near;
  };
  // The length from the joint to the nearest split of input beyond from, or
  // to the input's far end.
  const auto nextSplit = [&](int input, auto&& along, double from, double length) {
    double next = length;
    splitsOf(input, [&](const Split& s) {
      if (along(s.t) > from) next = std::min(next, along(s.t));
    });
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
      double farthest = std::max(mirror(i, j, alongA, inside), mirror(j, i, alongB, inside));
      if (farthest < 0) continue;
      // The neck: clear of the farthest split, so that the two do not snap
      // together, and as near it as the other curves leave room, since the
      // chord from the neck to a line's next vertex turns by the lines'
      // distance there. It lies on the line whose next split is farther, so
      // that the chord to the nearer one turns; no other curve may come
      // within 1.5 tolerances of it, nor within the tolerance of the point
      // the other line moves from to meet it, so that no line the neck makes
      // crosses them. Where curves cross at the neck, it moves a little
      // beyond; where they leave no room before the next split, the stretch
      // takes that split in too while the lines are within twice the
      // tolerance there (a curve that crosses the neck's stretch at a
      // shallow angle passes it as a whole), and the neck moves beyond it.
      const double shorter = std::min(a->Length(), b->Length());
      for (int extended = 0; extended < 4; ++extended) {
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
        if (at < std::min(nextA, nextB) - m_tol && !blocked(at)) {
          const int point = AddPoint(onA ? a->GetPoint(aEnd - at) : b->GetPoint(bStart + at));
          added.push_back({aEnd - at, i, point});
          added.push_back({bStart + at, j, point});
          break;
        }
        const double next = std::min(nextA, nextB);
        if (next > 2 * neck || next >= shorter) break;
        const auto atNext = [&](double d, int point) { return d == next && point != jointA && point != jointB; };
        farthest = std::max(farthest, onA ? mirror(j, i, alongB, atNext) : mirror(i, j, alongA, atNext));
      }
    }
  }
  m_splits.insert(m_splits.end(), added.begin(), added.end());
}

}  // namespace kora
