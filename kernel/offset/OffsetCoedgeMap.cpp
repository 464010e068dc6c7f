/*
 * Links input and result coedges both ways in flat arrays, where running sums of the coedge counts
 * turn (loop, coedge) into one index. AddResultLoop fills both directions and the lookups read
 * them.
 */
#include "kora/offset/OffsetCoedgeMap.h"

namespace kora {

COffsetCoedgeMap::COffsetCoedgeMap(const std::vector<int>& inputCoedgeCounts) {
  // Counts {4, 0, 3} give bases {0, 4, 4, 7}, so input coedge (2, 1) is entry 5.
  for (int n : inputCoedgeCounts) m_inputBase.push_back(m_inputBase.back() + (n > 0 ? n : 0));
  m_toResult.resize(m_inputBase.back());
}

int COffsetCoedgeMap::Flat(const std::vector<int>& base, int loop, int coedge) {
  if (loop < 0 || loop + 1 >= static_cast<int>(base.size()) || coedge < 0) return -1;
  const int i = base[loop] + coedge;
  // Without this bound a coedge past its loop's end would read the next loop's entry.
  return i < base[loop + 1] ? i : -1;
}

bool COffsetCoedgeMap::GetCOffsetCoedge(int loop, int coedge, CoedgeIndexStru& result) const {
  result = {};
  const int i = Flat(m_inputBase, loop, coedge);
  if (i < 0) return false;
  result = m_toResult[i];
  return result.loop >= 0;
}

bool COffsetCoedgeMap::GetInitCoedge(int loop, int coedge, CoedgeIndexStru& init) const {
  init = {};
  const int i = Flat(m_resultBase, loop, coedge);
  if (i < 0) return false;
  init = m_toInput[i];
  return init.loop >= 0;
}

bool COffsetCoedgeMap::IsVanished(int loop, int coedge) const {
  const int i = Flat(m_inputBase, loop, coedge);
  return i >= 0 && m_toResult[i].loop < 0;
}

void COffsetCoedgeMap::AddResultLoop(const std::vector<CoedgeIndexStru>& sources) {
  const int loop = ResultLoopCount();
  for (int c = 0; c < static_cast<int>(sources.size()); ++c) {
    const CoedgeIndexStru& s = sources[c];
    const int i = Flat(m_inputBase, s.loop, s.coedge);
    m_toInput.push_back(i >= 0 ? s : CoedgeIndexStru{});
    // Only the first piece of a split coedge is linked forward; later pieces keep just their link
    // back.
    if (i >= 0 && m_toResult[i].loop < 0) m_toResult[i] = {loop, c};
  }
  m_resultBase.push_back(m_resultBase.back() + static_cast<int>(sources.size()));
}

}  // namespace kora
