#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "kora/predicates/BoxSweep.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurveCrossing.h"
#include "kora/predicates/SameCurve2d.h"
#include "kora/arrangement/Arrangement.h"

namespace kora {

namespace {

// Calls f(first, last) for each run of consecutive elements that same(a, b)
// holds for with the run's first element.
template <class It, class Same, class F>
void ForEachRun(It first, It last, const Same& same, const F& f) {
  while (first != last) {
    It next = first + 1;
    while (next != last && same(*first, *next)) ++next;
    f(first, next);
    first = next;
  }
}

}  // namespace

int CArrangement::AddPoint(const CVec2d& p) {
  m_points.push_back(p);
  return static_cast<int>(m_points.size()) - 1;
}

// Copies of one curve of one operand (a loop given many times over) are
// one input of their number's weight: crossed with each other, they would
// make pairs, and points at their shared ends, in the square of the copies.
void CArrangement::MergeCopies(const std::vector<CVec2d>& ends) {
  const int n = InputCount();
  using Key = std::tuple<double, double, double, double, int, int>;
  const auto key = [&](int i) {
    const CVec2d &s = ends[2 * i], &e = ends[2 * i + 1];
    return Key{s.x, s.y, e.x, e.y, m_inputs[i].curve->Type(), m_inputs[i].source.operand};
  };
  // Copies start at one x: only inputs sharing theirs are compared in full.
  std::vector<std::pair<double, int>> byX(n);
  for (int i = 0; i < n; ++i) byX[i] = {ends[2 * i].x, i};
  std::sort(byX.begin(), byX.end());
  std::vector<std::pair<Key, int>> byKey;
  std::vector<int> kept;
  const auto sameFirst = [](const auto& a, const auto& b) { return a.first == b.first; };
  ForEachRun(byX.begin(), byX.end(), sameFirst, [&](auto first, auto last) {
    if (last - first < 2) return;
    byKey.clear();
    for (auto it = first; it != last; ++it) byKey.emplace_back(key(it->second), it->second);
    std::sort(byKey.begin(), byKey.end());
    ForEachRun(byKey.begin(), byKey.end(), sameFirst, [&](auto from, auto to) {
      kept.clear();
      for (auto it = from; it != to; ++it) {
        const int i = it->second;
        const auto same = std::find_if(kept.begin(), kept.end(), [&](int j) {
          return isSameCurve2d(m_inputs[j].curve.get(), m_inputs[i].curve.get(), 0);
        });
        if (same == kept.end()) {
          kept.push_back(i);
        } else {
          m_inputs[*same].weight += m_inputs[i].weight;
          m_inputs[i].weight = 0;
        }
      }
    });
  });
}

void CArrangement::FindCrossings() {
  std::vector<CVec2d> ends(2 * m_inputs.size());
  for (int i = 0; i < InputCount(); ++i) {
    ends[2 * i] = m_inputs[i].curve->StartPoint();
    ends[2 * i + 1] = m_inputs[i].curve->EndPoint();
    m_inputs[i].weight = 1;
  }
  MergeCopies(ends);
  m_points.clear();
  m_splits.clear();
  m_points.reserve(4 * m_inputs.size());
  m_splits.reserve(6 * m_inputs.size());
  // Ends first: a vertex sits where its earliest point is, so input vertices
  // stay put. A start on the end before it is that point.
  m_endPoints.assign(2 * m_inputs.size(), -1);
  for (int i = 0; i < InputCount(); ++i) {
    if (m_inputs[i].weight == 0) continue;
    const CCurve2d& c = *m_inputs[i].curve;
    const CVec2d& start = ends[2 * i];
    const bool joined = i > 0 && m_inputs[i - 1].weight != 0 && m_inputs[i - 1].chain == m_inputs[i].chain &&
                        m_points.back() == start;
    m_endPoints[2 * i] = joined ? m_endPoints[2 * i - 1] : AddPoint(start);
    m_endPoints[2 * i + 1] = AddPoint(ends[2 * i + 1]);
    m_splits.push_back({c.StartT(), i, m_endPoints[2 * i]});
    m_splits.push_back({c.EndT(), i, m_endPoints[2 * i + 1]});
  }
  // The kernel's own lines: the pairs of them take the line contact directly.
  std::vector<const CLine2d*> lines(m_inputs.size());
  for (int i = 0; i < InputCount(); ++i) {
    const CCurve2d& c = *m_inputs[i].curve;
    if (c.Type() == CCurve2d::kLine && typeid(c) == typeid(CLine2d)) lines[i] = static_cast<const CLine2d*>(&c);
  }
  std::vector<CBox2d> boxes(m_inputs.size());
  // Merged copies keep an empty box, which the sweep passes over. A line's
  // box is its ends' box.
  for (int i = 0; i < InputCount(); ++i) {
    if (m_inputs[i].weight == 0) continue;
    if (lines[i]) {
      boxes[i].Extend(ends[2 * i]);
      boxes[i].Extend(ends[2 * i + 1]);
    } else {
      boxes[i] = m_inputs[i].curve->Box();
    }
    boxes[i].Inflate(m_tol);
  }
  std::vector<CCurveContact> contacts;
  const double sqTol = m_tol * m_tol;
  // An end of one curve meeting an end of the other splits nothing: snapping joins the ends.
  auto endToEnd = [&](const CCurveContact& c, int i, int j) {
    if (c.overlap) return false;
    const CCurve2d& a = *m_inputs[i].curve;
    const CCurve2d& b = *m_inputs[j].curve;
    const CVec2d& pa = m_points[m_endPoints[2 * i + (c.ta - a.StartT() < a.EndT() - c.ta ? 0 : 1)]];
    const CVec2d& pb = m_points[m_endPoints[2 * j + (c.tb - b.StartT() < b.EndT() - c.tb ? 0 : 1)]];
    return pa.SqDistance(c.point) <= sqTol && pb.SqDistance(c.point) <= sqTol && pa.SqDistance(pb) <= sqTol;
  };
  // Lines with the other's ends both beyond the tolerance on one side of them cannot meet.
  auto apart = [&](int i, int j) {
    const CLine2d& a = *lines[i];
    const double d0 = a.Dir().Cross(ends[2 * j] - a.Pos()), d1 = a.Dir().Cross(ends[2 * j + 1] - a.Pos());
    return (d0 > m_tol && d1 > m_tol) || (d0 < -m_tol && d1 < -m_tol);
  };
  // Consecutive lines of a chain share their joint's point. Where neither's
  // far end comes within the tolerance of the other's carrier they meet
  // nowhere else: the contact search would find the joint and drop it as an
  // end meeting an end.
  auto onlyJoint = [&](int i, int j) {
    if (i > j) std::swap(i, j);
    if (j != i + 1 || m_endPoints[2 * i + 1] != m_endPoints[2 * j]) return false;
    const CLine2d &a = *lines[i], &b = *lines[j];
    return std::fabs(a.Dir().Cross(ends[2 * j + 1] - a.Pos())) > m_tol &&
           std::fabs(b.Dir().Cross(ends[2 * i] - b.Pos())) > m_tol;
  };
  auto add = [&](const CCurveContact& c, int i, int j) {
    if (endToEnd(c, i, j)) return;
    const int p = AddPoint(c.point);
    m_splits.push_back({c.ta, i, p});
    m_splits.push_back({c.tb, j, p});
    if (!c.overlap) return;
    const int q = AddPoint(c.endPoint);
    m_splits.push_back({c.taEnd, i, q});
    m_splits.push_back({c.tbEnd, j, q});
  };
  SweepOverlappingBoxes(boxes, [&](int i, int j) {
    if (lines[i] && lines[j]) {
      if (apart(i, j) || apart(j, i) || onlyJoint(i, j)) return;
      CCurveContact c;
      if (FindLinePairContact(*lines[i], *lines[j], std::max(m_tol, 0.0), c)) add(c, i, j);
      return;
    }
    contacts.clear();
    FindCurveContacts(*m_inputs[i].curve, *m_inputs[j].curve, m_tol, contacts);
    for (const CCurveContact& c : contacts) add(c, i, j);
  });
}

}  // namespace kora
