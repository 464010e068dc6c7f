#pragma once
#include "kora/core/Export.h"
#include "kora/core/RefPtr.h"
#include "kora/core/Referenced.h"
#include "kora/curves/Curve2d.h"

namespace kora {

class CCoedgeList;

// One use of a curve in a chain. The coedge holds its curve by a reference
// (a curve may be shared with the caller or with other chains). The chain
// that owns the coedge tells it where it stands, so that the coedge finds
// its neighbours; a coedge in no chain has none.
class KORA_API CCoedge : public CReferenced {
 public:
  explicit CCoedge(CCurve2d* curve = nullptr) : m_curve(curve) {}
  // A copy uses the same curve and belongs to no chain.
  CCoedge(const CCoedge& other) : CReferenced(), m_curve(other.m_curve) {}
  CCoedge& operator=(const CCoedge&) = delete;

  CCurve2d* GetCurve() const { return m_curve.get(); }
  // Takes a reference to curve and drops the one to the former curve; the
  // owning chain counts as changed.
  void SetCurve(CCurve2d* curve);

  // The chain that owns this coedge, or null.
  CCoedgeList* GetCoedgeList() const { return m_owner; }
  // Position in the owning chain; −1 when in none.
  int GetIndex() const { return m_owner ? m_index : -1; }
  // Neighbours in the owning chain. A closed chain wraps around (a chain of
  // one closed curve is its own neighbour); past the ends of an open chain,
  // and for a coedge in no chain, null.
  CCoedge* GetNextCoedge() const;
  CCoedge* GetPrevCoedge() const;

 private:
  friend class CCoedgeList;
  CRefPtr<CCurve2d> m_curve;
  CCoedgeList* m_owner = nullptr;
  int m_index = -1;
};

}  // namespace kora
