/*
 * Gathers the points at which the arrangement's inputs are to be split: first the two ends of each
 * input, then the contacts found between inputs whose boxes come within reach. Both curves of a
 * contact record the same point index, which ties their splits together. Each call starts the two
 * lists afresh.
 */
#include <algorithm>
#include <vector>

#include "query/BoxSweep.h"
#include "query/CurveCrossing.h"
#include "region/Arrangement.h"

namespace kora {

int CArrangement::AddPoint(const CVec2d& p) {
  m_points.push_back(p);
  return static_cast<int>(m_points.size()) - 1;
}

void CArrangement::FindCrossings() {
  m_points.clear();
  m_splits.clear();
  // Ends first: a vertex sits where its earliest point is, so input vertices stay put.
  for (int i = 0; i < InputCount(); ++i) {
    const CCurve2d& c = *m_inputs[i].curve;
    // Input i must own points 2i (start) and 2i + 1 (end), because endToEnd indexes m_points that
    // way; add no other point before this loop is done.
    m_splits.push_back({i, c.StartT(), AddPoint(c.StartPoint())});
    m_splits.push_back({i, c.EndT(), AddPoint(c.EndPoint())});
  }
  std::vector<CBox2d> boxes(m_inputs.size());
  for (int i = 0; i < InputCount(); ++i) {
    boxes[i] = m_inputs[i].curve->Box();
    boxes[i].Inflate(m_tol);
  }
  std::vector<CCurveContact> contacts;
  const double sqTol = m_tol * m_tol;
  // An end of one curve meeting an end of the other splits nothing: snapping joins the ends.
  auto endToEnd = [&](const CCurveContact& c, int i, int j) {
    if (c.overlap) return false;
    const CCurve2d& a = *m_inputs[i].curve;
    const CCurve2d& b = *m_inputs[j].curve;
    // Takes the end nearer in parameter: on a range of 0 to 10, ta = 2 gives the start (2 < 8),
    // while ta = 5 gives the end.
    const CVec2d& pa = m_points[2 * i + (c.ta - a.StartT() < a.EndT() - c.ta ? 0 : 1)];
    const CVec2d& pb = m_points[2 * j + (c.tb - b.StartT() < b.EndT() - c.tb ? 0 : 1)];
    return pa.SqDistance(c.point) <= sqTol && pb.SqDistance(c.point) <= sqTol && pa.SqDistance(pb) <= sqTol;
  };
  SweepOverlappingBoxes(boxes, [&](int i, int j) {
    contacts.clear();
    FindCurveContacts(*m_inputs[i].curve, *m_inputs[j].curve, m_tol, contacts);
    for (const CCurveContact& c : contacts) {
      if (endToEnd(c, i, j)) continue;
      const int p = AddPoint(c.point);
      m_splits.push_back({i, c.ta, p});
      m_splits.push_back({j, c.tb, p});
      if (!c.overlap) continue;
      // An overlap needs a second shared point, so that both curves are split where the common
      // stretch stops as well.
      const int q = AddPoint(c.endPoint);
      m_splits.push_back({i, c.taEnd, q});
      m_splits.push_back({j, c.tbEnd, q});
    }
  });
}

}  // namespace kora
