#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/values/Vec3.h"

namespace kora {

class CBody;

// The triangles of a body in double precision, for geometric use (plan
// projections, volumes). The tolerances and kind mean what they mean for
// CMeshParameter. A null, empty or unmeshable body gives no triangles.
class KORA_API CBodyTriangles {
 public:
  CBodyTriangles(const CBody* body, double distanceTolerance, double angleTolerance, int kind);

  int TriangleCount() const { return static_cast<int>(m_indices.size() / 3); }
  // The corners of triangle i, counter-clockwise seen from outside the body.
  void GetTriangle(int i, CVec3d& a, CVec3d& b, CVec3d& c) const;
  const std::vector<CVec3d>& Points() const { return m_points; }
  const std::vector<CVec3d>& Normals() const { return m_normals; }
  const std::vector<unsigned>& Indices() const { return m_indices; }

 private:
  std::vector<CVec3d> m_points;
  std::vector<CVec3d> m_normals;
  std::vector<unsigned> m_indices;
};

}  // namespace kora
