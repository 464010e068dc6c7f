#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/values/Vec3.h"

namespace kora {

class CBody;
class CCoedgeList;
class CPolygon;

// How finely bodies (and planar polygons) are turned into triangles and lines.
//
// distance tolerance: the largest distance between a curve or surface and the
//   chords or facets that replace it (absolute, in model units, for kind 0;
//   a fraction of each edge's size for kind 1).
// angle tolerance: the largest angle (radians) between neighbouring chords
//   or facets.
// Requests are bounded to [1e-4, 1] times the body's size for the distance
// and [0.005, π/2] for the angle, so that no request meshes to nothing or to
// millions of triangles.
//
// Output vectors are appended to. Indexed forms append points and indices
// that count from the points already in the vector. Every operation returns
// false (and appends nothing) for a null or empty input or a failed mesh.
class KORA_API CMeshParameter {
 public:
  enum Kind { kAbsolute = 0, kRelative = 1 };

  CMeshParameter(double distanceTolerance = 50, double angleTolerance = 0.3490658503988659, int kind = kAbsolute)
      : m_distance(distanceTolerance), m_angle(angleTolerance), m_kind(kind) {}

  double DistanceTolerance() const { return m_distance; }
  double AngleTolerance() const { return m_angle; }
  int GetKind() const { return m_kind; }
  void SetDistanceTolerance(double d) { m_distance = d; }
  void SetAngleTolerance(double a) { m_angle = a; }
  void SetKind(int kind) { m_kind = kind; }

  // Triangles of the body facing outward (counter-clockwise seen from
  // outside) and the outward normal at each point. tolerance, when positive,
  // replaces the distance tolerance for this call.
  bool GetMesh(const CBody* body, double tolerance, std::vector<CVec3f>& points, std::vector<CVec3f>& normals) const;
  bool GetMesh(const CBody* body, double tolerance, std::vector<CVec3f>& points, std::vector<CVec3f>& normals,
               std::vector<unsigned>& indices) const;

  // The edges of the body as segments (pairs of points); their points are
  // points of GetMesh's triangles. flag bit 1 adds the seam edges of closed
  // surfaces (a cylinder's seam), which are left out by default.
  bool GetLines(const CBody* body, double tolerance, int flag, std::vector<CVec3f>& lines) const;
  bool GetLines(const CBody* body, double tolerance, int flag, std::vector<CVec3f>& points,
                std::vector<unsigned>& indices) const;

  // The boundary of a planar polygon at height z as segments; they run along
  // the edges of PolygonToMesh's triangles at the same tolerances.
  bool PolygonToLines(const CPolygon* polygon, double z, std::vector<CVec3f>& lines) const;
  bool PolygonToLines(const CPolygon* polygon, double z, std::vector<CVec3f>& points,
                      std::vector<unsigned>& indices) const;
  // The region of a planar polygon at height z as triangles, counter-clockwise seen from above.
  bool PolygonToMesh(const CPolygon* polygon, double z, std::vector<CVec3f>& triangles) const;
  bool PolygonToMesh(const CPolygon* polygon, double z, std::vector<CVec3f>& points,
                     std::vector<unsigned>& indices) const;
  // A chain (open or closed, a loop of a polygon) at height z as segments.
  bool GetLines(const CCoedgeList* chain, double z, std::vector<CVec3f>& lines) const;
  bool GetLines(const CCoedgeList* chain, double z, std::vector<CVec3f>& points, std::vector<unsigned>& indices) const;

 private:
  double m_distance;
  double m_angle;
  int m_kind;
};

}  // namespace kora
