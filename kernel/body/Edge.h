#pragma once
#include <memory>
#include <vector>

#include "kora/core/Export.h"
#include "kora/core/Referenced.h"
#include "kora/values/Vec3.h"

namespace kora {

struct CEdgeShape;
class CCurve3d;
class CEdgeAccess;

// An edge of a body, oriented as it runs in the face or loop it was taken from.
class KORA_API CEdge : public CReferenced {
 public:
  CEdge(const CEdge& other);
  CEdge& operator=(const CEdge&) = delete;
  ~CEdge() override;

  CVec3d StartPoint() const;
  CVec3d EndPoint() const;
  bool IsLine() const;
  double Length() const;
  // The edge as a kernel curve, new and unreferenced, running the edge's way:
  // a CLine3d for a straight edge, a CPlaneCurve3d holding an arc for a
  // circular one; null for other kinds.
  CCurve3d* GetCurve() const;
  // Points along the edge, ends included, whose chords deviate from it by at
  // most tolerance (a line gives its two ends).
  std::vector<CVec3d> GetPoints(double tolerance) const;

 private:
  friend class CEdgeAccess;
  CEdge();
  std::unique_ptr<CEdgeShape> m_shape;
};

}  // namespace kora
