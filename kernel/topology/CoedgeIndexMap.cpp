/*
 * Maps the address of each registered loop to its polygon and loop index, and builds a coedge's
 * place from that entry and the index the coedge itself carries. Entries may go stale: Find
 * compares one with the polygon's present loop and records the polygon again when they differ.
 */
#include "kora/topology/CoedgeIndexMap.h"

namespace kora {

void CCoedgeIndexMap::Add(const CPolygon* polygon) {
  if (!polygon) return;
  for (int i = 0; i < polygon->LoopCount(); ++i) m_loops[polygon->GetLoop(i)] = Entry{polygon, i};
}

bool CCoedgeIndexMap::Find(const CCoedge* coedge, CCoedgePlace& place) const {
  if (!coedge || !coedge->GetCoedgeList()) return false;
  const CCoedgeList* chain = coedge->GetCoedgeList();
  auto it = m_loops.find(chain);
  if (it == m_loops.end()) return false;
  Entry& entry = it->second;
  if (entry.polygon->GetLoop(entry.loop) != chain) {
    // The polygon's loops moved since it was registered: record them again.
    const CPolygon* polygon = entry.polygon;
    // Erased first, so that a chain no longer in the polygon leaves no entry; entry is invalid
    // from here on.
    m_loops.erase(it);
    int found = -1;
    for (int i = 0; i < polygon->LoopCount(); ++i) {
      m_loops[polygon->GetLoop(i)] = Entry{polygon, i};
      if (polygon->GetLoop(i) == chain) found = i;
    }
    if (found < 0) return false;
    return Find(coedge, place);
  }
  place.polygon = entry.polygon;
  place.loop = entry.loop;
  place.coedge = coedge->GetIndex();
  // With loops of 4 and 3 coedges ahead, coedge 1 of loop 2 gets 4 + 3 + 1 = 8.
  place.flat = FlatBase(*entry.polygon, entry.loop) + place.coedge;
  return true;
}

int CCoedgeIndexMap::FlatBase(const CPolygon& polygon, int loop) {
  if (loop < 0 || loop >= polygon.LoopCount()) return -1;
  int base = 0;
  for (int i = 0; i < loop; ++i) base += polygon.GetLoop(i)->CoedgeCount();
  return base;
}

}  // namespace kora
