#pragma once
#include <vector>

#include "kora/body/Body.h"
#include "kora/core/Export.h"
#include "kora/values/Vec3.h"

namespace kora {

// A planar face of a polyhedron: its loops of vertices, the outer loop first
// and counter-clockwise seen against the outward normal, holes clockwise.
struct KORA_API CPolyFace {
  std::vector<std::vector<CVec3d>> loops;
  CVec3d normal;
};

// A body of planar faces with straight edges (type code 1402).
class KORA_API CPolyhedronBody : public CBody {
 public:
  // The prism-like body between two rings of n points in matching order
  // (first[i] joined to second[i]); the rings may be given either way round.
  // A side quadrilateral that is not planar becomes two triangles; points of
  // a ring that coincide merge. Rings that are not planar, n < 3, null
  // arrays, non-finite points or a body without volume give an empty body.
  CPolyhedronBody(int n, const CVec3d* first, const CVec3d* second);
  CPolyhedronBody* Clone() const override { return new CPolyhedronBody(*this); }

  const std::vector<CPolyFace>& PolyFaces() const { return m_faces; }

 protected:
  // Any affine map keeps a polyhedron one; its B-rep is rebuilt from the
  // mapped points so that its faces stay planes.
  bool TransformData(const CMatrix4<double>& m) override;

 private:
  friend class CBody;
  CPolyhedronBody();
  std::vector<CPolyFace> m_faces;
};

}  // namespace kora
