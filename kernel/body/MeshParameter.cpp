#include "body/MeshParameter.h"

#include "body/Body.h"
#include "body/BodyTriangles.h"
#include "body/occ/BodyAccess.h"
#include "body/occ/Guard.h"
#include "body/occ/Triangulate.h"

namespace kora {
namespace {

bool Mesh(const CBody* body, const CMeshSettings& settings, bool seams, CShapeMesh& mesh) {
  if (!body || body->IsEmpty()) return false;
  return Guarded([&] { return TriangulateShape(CBodyAccess::Get(*body), settings, seams, mesh); });
}

CMeshSettings Settings(double distance, double angle, int kind, double tolerance) {
  CMeshSettings s;
  s.deflection = tolerance > 0 ? tolerance : distance;
  s.angle = angle;
  s.relative = kind == CMeshParameter::kRelative;
  return s;
}

CVec3f ToFloat(const CVec3d& p) { return CVec3f(p); }

}  // namespace

bool CMeshParameter::GetMesh(const CBody* body, double tolerance, std::vector<CVec3f>& points,
                             std::vector<CVec3f>& normals) const {
  CShapeMesh mesh;
  if (!Mesh(body, Settings(m_distance, m_angle, m_kind, tolerance), false, mesh)) return false;
  for (unsigned i : mesh.triangles) {
    points.push_back(ToFloat(mesh.points[i]));
    normals.push_back(ToFloat(mesh.normals[i]));
  }
  return true;
}

bool CMeshParameter::GetMesh(const CBody* body, double tolerance, std::vector<CVec3f>& points,
                             std::vector<CVec3f>& normals, std::vector<unsigned>& indices) const {
  CShapeMesh mesh;
  if (!Mesh(body, Settings(m_distance, m_angle, m_kind, tolerance), false, mesh)) return false;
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
  if (!Mesh(body, Settings(m_distance, m_angle, m_kind, tolerance), (flag & 1) != 0, mesh)) return false;
  for (const auto& edge : mesh.edges)
    for (size_t i = 1; i < edge.size(); ++i) {
      lines.push_back(ToFloat(mesh.points[edge[i - 1]]));
      lines.push_back(ToFloat(mesh.points[edge[i]]));
    }
  return true;
}

bool CMeshParameter::GetLines(const CBody* body, double tolerance, int flag, std::vector<CVec3f>& points,
                              std::vector<unsigned>& indices) const {
  CShapeMesh mesh;
  if (!Mesh(body, Settings(m_distance, m_angle, m_kind, tolerance), (flag & 1) != 0, mesh)) return false;
  for (const auto& edge : mesh.edges) {
    const unsigned first = static_cast<unsigned>(points.size());
    for (unsigned i : edge) points.push_back(ToFloat(mesh.points[i]));
    for (unsigned i = 1; i < edge.size(); ++i) indices.insert(indices.end(), {first + i - 1, first + i});
  }
  return true;
}

CBodyTriangles::CBodyTriangles(const CBody* body, double distanceTolerance, double angleTolerance, int kind) {
  CShapeMesh mesh;
  if (!Mesh(body, Settings(distanceTolerance, angleTolerance, kind, 0), false, mesh)) return;
  m_points = std::move(mesh.points);
  m_normals = std::move(mesh.normals);
  m_indices = std::move(mesh.triangles);
}

void CBodyTriangles::GetTriangle(int i, CVec3d& a, CVec3d& b, CVec3d& c) const {
  if (i < 0 || i >= TriangleCount()) return;
  a = m_points[m_indices[3 * i]];
  b = m_points[m_indices[3 * i + 1]];
  c = m_points[m_indices[3 * i + 2]];
}

}  // namespace kora
