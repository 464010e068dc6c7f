/*
 * Steps from a coedge to its neighbours by asking the owning chain for the index beside its own,
 * and renews that chain's stamp when the coedge takes another curve.
 */
#include "kora/topology/Coedge.h"

#include "kora/topology/CoedgeList.h"

namespace kora {

void CCoedge::SetCurve(CCurve2d* curve) {
  m_curve = curve;
  if (m_owner) m_owner->Touch();
}

CCoedge* CCoedge::GetNextCoedge() const {
  if (!m_owner) return nullptr;
  const int n = m_owner->CoedgeCount();
  if (m_index + 1 < n) return m_owner->GetCoedge(m_index + 1);
  return m_owner->IsClosed() ? m_owner->GetCoedge(0) : nullptr;
}

CCoedge* CCoedge::GetPrevCoedge() const {
  if (!m_owner) return nullptr;
  if (m_index > 0) return m_owner->GetCoedge(m_index - 1);
  return m_owner->IsClosed() ? m_owner->GetCoedge(m_owner->CoedgeCount() - 1) : nullptr;
}

}  // namespace kora
