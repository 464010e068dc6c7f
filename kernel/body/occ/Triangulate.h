#pragma once
// Internal to kernel/body: triangles and edge polylines of a shape.
#include <TopoDS_Shape.hxx>

#include <vector>

#include "kora/values/Vec3.h"

namespace kora {

struct CMeshSettings {
  double deflection = 50;      // the largest chord deviation
  double angle = 0.3490658503988659;  // the largest angle between neighbouring facets
  bool relative = false;       // deflection as a fraction of the size
};

// The request of a mesh parameter's values (CMeshParameter::Kind);
// tolerance, when positive, replaces the distance.
CMeshSettings MeshSettings(double distance, double angle, int kind, double tolerance);

// The request for something of the size (box diagonal), made absolute and
// bounded: the deflection within [1e-4, 1] times the size, the angle within
// [0.005, π/2], so that no request meshes to nothing or to millions of triangles.
CMeshSettings Bounded(const CMeshSettings& request, double size);

struct CShapeMesh {
  std::vector<CVec3d> points;   // per face: its nodes (faces share no points)
  std::vector<CVec3d> normals;  // outward unit normal at each point
  std::vector<unsigned> triangles;  // three indices a triangle, counter-clockwise seen from outside
  std::vector<std::vector<unsigned>> edges;  // each edge's polyline as indices into points
};

// Meshes a copy of the shape (the shape itself keeps no triangulation) and
// extracts it. With seams, the seam edges of closed surfaces are among the
// edges. False when meshing fails.
bool TriangulateShape(const TopoDS_Shape& shape, const CMeshSettings& settings, bool seams, CShapeMesh& mesh);

}  // namespace kora
