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
    m_splits.push_back({i, c.StartT(), AddPoint(c.StartPoint())});
    m_splits.push_back({i, c.EndT(), AddPoint(c.EndPoint())});
  }
  std::vector<CBox2d> boxes(m_inputs.size());
  for (int i = 0; i < InputCount(); ++i) {
    boxes[i] = m_inputs[i].curve->Box();
    boxes[i].Inflate(m_tol);
  }
  std::vector<CCurveContact> contacts;
  SweepOverlappingBoxes(boxes, [&](int i, int j) {
    contacts.clear();
    FindCurveContacts(*m_inputs[i].curve, *m_inputs[j].curve, m_tol, contacts);
    for (const CCurveContact& c : contacts) {
      const int p = AddPoint(c.point);
      m_splits.push_back({i, c.ta, p});
      m_splits.push_back({j, c.tb, p});
      if (!c.overlap) continue;
      const int q = AddPoint(c.endPoint);
      m_splits.push_back({i, c.taEnd, q});
      m_splits.push_back({j, c.tbEnd, q});
    }
  });
}

}  // namespace kora
