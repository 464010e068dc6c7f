/*
 * Turns bodies, planar polygons and curve chains into triangles and line segments by way of Open
 * CASCADE. Bodies go through Mesh and polygons through MeshPolygon, both ending in
 * TriangulateShape, which fills a local CShapeMesh; chains are not triangulated but sampled curve
 * by curve in ChainPoints. The CMeshParameter methods combine the stored tolerances with those of
 * the call and write to the caller's vectors only after meshing or sampling has succeeded, so a
 * failed call leaves them as they were. CBodyTriangles takes the same path as the bodies but keeps
 * its result in double precision.
 */
#include "kora/body/MeshParameter.h"

#include <algorithm>
#include <cmath>

#include <BRep_Builder.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <TopoDS_Compound.hxx>

#include "kora/body/Body.h"
#include "kora/body/BodyTriangles.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/PlanarFace.h"
#include "kora/body/occ/Triangulate.h"
#include "kora/topology/Polygon.h"

namespace kora {
namespace {

const char* const kMesh = "CMeshParameter";

bool Mesh(const CBody* body, const CMeshSettings& settings, bool seams, CShapeMesh& mesh) {
  if (!body || body->IsEmpty()) return Failed(kMesh, "body missing or empty", false);
  return Guarded(kMesh, [&] { return TriangulateShape(CBodyAccess::Get(*body), settings, seams, mesh); });
}

CVec3f ToFloat(const CVec3d& p) { return CVec3f(p); }

bool MeshPolygon(const CPolygon* polygon, double z, const CMeshSettings& settings, CShapeMesh& mesh) {
  if (!polygon || polygon->IsEmpty() || !std::isfinite(z))
    return Failed(kMesh, "polygon missing or empty, or height not finite", false);
  CCoord3d frame;
  frame.O = CVec3d(0, 0, z);
  return Guarded(kMesh, [&] {
    const std::vector<TopoDS_Face> faces = PolygonFaces(*polygon, FramePlane(frame), false);
    if (faces.empty()) return Failed(kMesh, "the polygon makes no face", false);
    // The faces are gathered in one compound so that a single triangulation yields one point
    // array, and indices into it hold across all the faces.
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Face& face : faces) builder.Add(compound, face);
    return TriangulateShape(compound, settings, false, mesh);
  });
}

// An edge is a chain of indices into mesh.points, the same array the triangles index, so lines and
// facets meet exactly. Inner points are written twice: the edge 4, 7, 9 gives the pairs 4-7 and
// 7-9, four points in all. An edge with fewer than two points gives no segment.
void AppendSegments(const CShapeMesh& mesh, std::vector<CVec3f>& lines) {
  for (const auto& edge : mesh.edges)
    for (size_t i = 1; i < edge.size(); ++i) {
      lines.push_back(ToFloat(mesh.points[edge[i - 1]]));
      lines.push_back(ToFloat(mesh.points[edge[i]]));
    }
}

// Points are copied edge by edge, so inner points of an edge are shared by its segments, while a
// vertex where two edges meet is stored once for each. With 10 points already in the vector, an
// edge of three points adds the indices 10, 11 and 11, 12.
void AppendIndexedSegments(const CShapeMesh& mesh, std::vector<CVec3f>& points, std::vector<unsigned>& indices) {
  for (const auto& edge : mesh.edges) {
    // Must be read before the edge's points are pushed, since the indices count from here.
    const unsigned first = static_cast<unsigned>(points.size());
    for (unsigned i : edge) points.push_back(ToFloat(mesh.points[i]));
    for (unsigned i = 1; i < edge.size(); ++i) indices.insert(indices.end(), {first + i - 1, first + i});
  }
}

// The points along the chain's curves at the tolerances, each curve's first
// point once, the chain's last point at the end.
bool ChainPoints(const CCoedgeList* chain, double z, const CMeshSettings& s, std::vector<CVec3d>& out) {
  // On failure out may already hold the points of earlier curves; the callers pass a local vector
  // and copy from it only after success.
  if (!chain || chain->CoedgeCount() == 0 || !std::isfinite(z))
    return Failed(kMesh, "chain missing or empty, or height not finite", false);
  // The tolerances are bounded by the diagonal of the chain's own box, as there is no body here to
  // take a size from.
  const CMeshSettings bounded = Bounded(s, chain->Box().Diagonal());
  const double deflection = bounded.deflection, angle = bounded.angle;
  return Guarded(kMesh, [&] {
    for (int i = 0; i < chain->CoedgeCount(); ++i) {
      const CCurve2d* curve = chain->GetCurve(i);
      if (!curve || !curve->IsValid()) return Failed(kMesh, "a curve missing or invalid", false);
      double first = 0, last = 0;
      const Handle(Geom2d_Curve) carrier = Carrier2d(*curve, first, last);
      if (carrier.IsNull()) return false;
      Geom2dAdaptor_Curve adaptor(carrier, first, last);
      GCPnts_TangentialDeflection sampler(adaptor, angle, deflection);
      for (int k = 1; k <= sampler.NbPoints(); ++k) {
        // The next curve starts where this one ends, so the end point is left to it; only the last
        // curve writes its own. Two curves sampled with 2 and 3 points give 1 + 3 = 4 points.
        // Sampler indices run from 1.
        if (k > 1 && k == sampler.NbPoints() && i + 1 < chain->CoedgeCount()) break;
        const gp_Pnt p = sampler.Value(k);
        out.emplace_back(p.X(), p.Y(), z);
      }
    }
    return out.size() >= 2;
  });
}

}  // namespace

bool CMeshParameter::GetMesh(const CBody* body, double tolerance, std::vector<CVec3f>& points,
                             std::vector<CVec3f>& normals) const {
  CShapeMesh mesh;
  if (!Mesh(body, MeshSettings(m_distance, m_angle, m_kind, tolerance), false, mesh)) return false;
  // Without indices each triangle writes its own three corners, so points shared between triangles
  // are repeated and the vectors grow by three entries per triangle, normals in step with points.
  for (unsigned i : mesh.triangles) {
    points.push_back(ToFloat(mesh.points[i]));
    normals.push_back(ToFloat(mesh.normals[i]));
  }
  return true;
}

bool CMeshParameter::GetMesh(const CBody* body, double tolerance, std::vector<CVec3f>& points,
                             std::vector<CVec3f>& normals, std::vector<unsigned>& indices) const {
  CShapeMesh mesh;
  if (!Mesh(body, MeshSettings(m_distance, m_angle, m_kind, tolerance), false, mesh)) return false;
  // Offsets the mesh's indices past what the caller already has: with 10 points present, mesh
  // index 2 becomes 12. The normals match these indices only if both vectors had the same length
  // on entry.
  const unsigned base = static_cast<unsigned>(points.size());
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    points.push_back(ToFloat(mesh.points[i]));
    normals.push_back(ToFloat(mesh.normals[i]));
  }
  for (unsigned i : mesh.triangles) indices.push_back(base + i);
  return true;
}

bool CMeshParameter::GetLines(const CBody* body, double tolerance, int flag, std::vector<CVec3f>& lines) const {
  CShapeMesh mesh;
  // Only the lowest bit of flag is read, and it asks for the seam edges; other bits have no
  // effect.
  if (!Mesh(body, MeshSettings(m_distance, m_angle, m_kind, tolerance), (flag & 1) != 0, mesh)) return false;
  AppendSegments(mesh, lines);
  return true;
}

bool CMeshParameter::GetLines(const CBody* body, double tolerance, int flag, std::vector<CVec3f>& points,
                              std::vector<unsigned>& indices) const {
  CShapeMesh mesh;
  if (!Mesh(body, MeshSettings(m_distance, m_angle, m_kind, tolerance), (flag & 1) != 0, mesh)) return false;
  AppendIndexedSegments(mesh, points, indices);
  return true;
}

bool CMeshParameter::PolygonToLines(const CPolygon* polygon, double z, std::vector<CVec3f>& lines) const {
  CShapeMesh mesh;
  // The polygon and chain calls take no tolerance of their own, and the 0 leaves the stored
  // distance tolerance in force.
  if (!MeshPolygon(polygon, z, MeshSettings(m_distance, m_angle, m_kind, 0), mesh)) return false;
  AppendSegments(mesh, lines);
  return true;
}

bool CMeshParameter::PolygonToLines(const CPolygon* polygon, double z, std::vector<CVec3f>& points,
                                    std::vector<unsigned>& indices) const {
  CShapeMesh mesh;
  if (!MeshPolygon(polygon, z, MeshSettings(m_distance, m_angle, m_kind, 0), mesh)) return false;
  AppendIndexedSegments(mesh, points, indices);
  return true;
}

bool CMeshParameter::PolygonToMesh(const CPolygon* polygon, double z, std::vector<CVec3f>& triangles) const {
  CShapeMesh mesh;
  if (!MeshPolygon(polygon, z, MeshSettings(m_distance, m_angle, m_kind, 0), mesh)) return false;
  for (unsigned i : mesh.triangles) triangles.push_back(ToFloat(mesh.points[i]));
  return true;
}

bool CMeshParameter::PolygonToMesh(const CPolygon* polygon, double z, std::vector<CVec3f>& points,
                                   std::vector<unsigned>& indices) const {
  CShapeMesh mesh;
  if (!MeshPolygon(polygon, z, MeshSettings(m_distance, m_angle, m_kind, 0), mesh)) return false;
  const unsigned base = static_cast<unsigned>(points.size());
  for (const CVec3d& p : mesh.points) points.push_back(ToFloat(p));
  for (unsigned i : mesh.triangles) indices.push_back(base + i);
  return true;
}

bool CMeshParameter::GetLines(const CCoedgeList* chain, double z, std::vector<CVec3f>& lines) const {
  std::vector<CVec3d> points;
  if (!ChainPoints(chain, z, MeshSettings(m_distance, m_angle, m_kind, 0), points)) return false;
  for (size_t i = 1; i < points.size(); ++i) {
    lines.push_back(ToFloat(points[i - 1]));
    lines.push_back(ToFloat(points[i]));
  }
  return true;
}

bool CMeshParameter::GetLines(const CCoedgeList* chain, double z, std::vector<CVec3f>& points,
                              std::vector<unsigned>& indices) const {
  std::vector<CVec3d> chainPoints;
  if (!ChainPoints(chain, z, MeshSettings(m_distance, m_angle, m_kind, 0), chainPoints)) return false;
  // The chain's points are stored once each and neighbours are joined by index: n points give n -
  // 1 segments. A closed chain therefore ends on a second copy of its first point instead of an
  // index back to it.
  const unsigned first = static_cast<unsigned>(points.size());
  for (const CVec3d& p : chainPoints) points.push_back(ToFloat(p));
  for (unsigned i = 1; i < chainPoints.size(); ++i) indices.insert(indices.end(), {first + i - 1, first + i});
  return true;
}

CBodyTriangles::CBodyTriangles(const CBody* body, double distanceTolerance, double angleTolerance, int kind) {
  CShapeMesh mesh;
  // A failed mesh leaves the three arrays empty, so failure shows as an object without triangles.
  if (!Mesh(body, MeshSettings(distanceTolerance, angleTolerance, kind, 0), false, mesh)) return;
  m_points = std::move(mesh.points);
  m_normals = std::move(mesh.normals);
  m_indices = std::move(mesh.triangles);
}

void CBodyTriangles::GetTriangle(int i, CVec3d& a, CVec3d& b, CVec3d& c) const {
  // Out of range, a, b and c keep the values the caller gave them. Triangle i owns three
  // consecutive indices: triangle 2 reads entries 6, 7 and 8.
  if (i < 0 || i >= TriangleCount()) return;
  a = m_points[m_indices[3 * i]];
  b = m_points[m_indices[3 * i + 1]];
  c = m_points[m_indices[3 * i + 2]];
}

}  // namespace kora
