/*
 * Builds bodies bounded by plane faces with straight edges, either between two rings of points or
 * from an existing body, and keeps them polyhedral under affine maps. Such a body holds its shape
 * twice, as an Open CASCADE B-rep and as the vertex loops in m_faces, and the two must describe
 * the same faces. The ring constructor reads m_faces back from the finished B-rep, while a
 * transform that is not a similarity goes the other way and rebuilds the B-rep from the mapped
 * loops.
 */
#include "kora/body/PolyhedronBody.h"

#include <BRepBuilderAPI_Copy.hxx>

#include <algorithm>
#include <map>
#include <tuple>

#include "kora/body/Face.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/Polyhedron.h"
#include "kora/values/Tolerance.h"

namespace kora {
namespace {

// Newell's normal of a loop: its length is twice the loop's area.
CVec3d LoopNormal(const std::vector<CVec3d>& loop) {
  // The unit square counter-clockwise in the xy plane gives (0, 0, 2). Summing over all edges also
  // works when the first corners are collinear or the loop is concave.
  CVec3d n;
  for (size_t i = 0; i < loop.size(); ++i) {
    const CVec3d& a = loop[i];
    const CVec3d& b = loop[(i + 1) % loop.size()];
    n += CVec3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return n;
}

// Drops repeated vertices of a face loop made of index pairs that may coincide.
std::vector<int> DistinctLoop(const std::vector<int>& loop, const std::vector<int>& vertexOf) {
  // Only neighbours are compared, the last with the first included. With n = 4 and an apex on top,
  // the side 1, 0, 4, 5 becomes the triangle 1, 0, 4.
  std::vector<int> result;
  for (int i : loop) {
    const int v = vertexOf[i];
    if (!result.empty() && result.back() == v) continue;
    result.push_back(v);
  }
  while (result.size() > 1 && result.back() == result.front()) result.pop_back();
  return result;
}

}  // namespace

CPolyhedronBody::CPolyhedronBody() : CBody(kPolyhedronBody) {}

CPolyhedronBody::CPolyhedronBody(int n, const CVec3d* first, const CVec3d* second) : CBody(kPolyhedronBody) {
  if (n < 3 || !first || !second) return;
  std::vector<CVec3d> points;
  for (int i = 0; i < n; ++i) points.push_back(first[i]);
  for (int i = 0; i < n; ++i) points.push_back(second[i]);
  for (const CVec3d& p : points)
    if (!IsUsablePoint(p)) return;
  // Points of the two rings that coincide (an apex, a shared edge) are one vertex.
  std::vector<int> vertexOf(2 * n);
  // A point is compared only with points that stand for themselves, so an entry of vertexOf leads
  // straight to the kept vertex and never through a chain.
  for (int i = 0; i < 2 * n; ++i) {
    vertexOf[i] = i;
    for (int j = 0; j < i; ++j)
      if (vertexOf[j] == j && points[i].Distance(points[j]) <= g_DistEpsilon) {
        vertexOf[i] = j;
        break;
      }
  }
  std::vector<CIndexFace> faces;
  auto addFace = [&](const std::vector<int>& loop) {
    const std::vector<int> distinct = DistinctLoop(loop, vertexOf);
    if (distinct.size() >= 3) faces.push_back({distinct});
  };
  // The second ring is walked backwards so that the caps face opposite ways. Together with the
  // corner order of the sides, an edge shared by two faces is run once in each direction.
  std::vector<int> bottom, top;
  for (int i = 0; i < n; ++i) bottom.push_back(i);
  for (int i = n - 1; i >= 0; --i) top.push_back(n + i);
  addFace(bottom);
  addFace(top);
  // Taken after the caps because a ring that collapses adds no face: with an apex on top the sides
  // start at 1, not 2.
  const size_t firstSide = faces.size();
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    addFace({j, i, n + i, n + j});
  }
  const TopoDS_Shape shape = Guarded("CPolyhedronBody", [&] { return BuildPolyhedron(points, faces, firstSide); });
  if (shape.IsNull()) return;
  CBodyAccess::Set(*this, shape);
  // Read from the built shape, not from the index loops, so that m_faces follows the B-rep's own
  // faces and outward normals.
  for (const CRefPtr<CFace>& face : GetFaces()) m_faces.push_back({face->GetLoopPoints(), face->Normal()});
}

bool CPolyhedronBody::TransformData(const CMatrix4<double>& m) {
  const bool mirrored = m.LinearDeterminant() < 0;
  for (CPolyFace& face : m_faces) {
    for (auto& loop : face.loops) {
      for (CVec3d& p : loop) p = m.TransformPoint(p);
      // A mirror turns each loop's winding round; reversing it keeps the outer loop
      // counter-clockwise against the outward normal, which the next step relies on.
      if (mirrored) std::reverse(loop.begin(), loop.end());
    }
    // Recomputed from the mapped points because a normal does not map like a vector under uneven
    // scaling.
    if (!face.loops.empty()) face.normal = LoopNormal(face.loops[0]).Normalized();
  }
  gp_Trsf similarity;
  // Under a similarity planes stay planes in Open CASCADE, so no rebuild is needed.
  if (ToTrsf(m, similarity)) return true;
  // A general affine map keeps faces planar, but Open CASCADE's general
  // transform turns them into splines: build the B-rep again from the points.
  // Faces sharing a vertex hold the same coordinates, mapped alike.
  std::vector<CVec3d> points;
  std::map<std::tuple<double, double, double>, int> index;
  std::vector<CIndexFace> faces;
  for (const CPolyFace& face : m_faces) {
    CIndexFace indexed;
    for (const auto& loop : face.loops) {
      std::vector<int> ids;
      for (const CVec3d& p : loop) {
        // The next free id is offered with each point; it is kept only when the coordinates are
        // new, and then the point is stored. A cube's 24 loop corners come down to 8 points this
        // way.
        const auto it = index.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int>(points.size())).first;
        if (it->second == static_cast<int>(points.size())) points.push_back(p);
        ids.push_back(it->second);
      }
      indexed.push_back(std::move(ids));
    }
    faces.push_back(std::move(indexed));
  }
  // Passing faces.size() as the start of the sides means that no face counts as one.
  const TopoDS_Shape shape =
      Guarded("CPolyhedronBody::TransformData", [&] { return BuildPolyhedron(points, faces, faces.size()); });
  if (shape.IsNull()) return false;
  CBodyAccess::Set(*this, shape);
  return true;
}

CPolyhedronBody* CBody::CreatePolyhedronBody() const {
  const char* const name = "CBody::CreatePolyhedronBody";
  if (IsEmpty()) return Failed(name, "the body is empty", nullptr);
  std::vector<CPolyFace> faces;
  for (const CRefPtr<CFace>& face : GetFaces()) {
    if (!face->IsPlane()) return Failed(name, "a face is not planar", nullptr);
    CPolyFace poly{face->GetLoopPoints(), face->Normal()};
    // The loops are also empty when a plane face has a curved edge, so such bodies end here.
    if (poly.loops.empty()) return Failed(name, "a face without loops", nullptr);
    faces.push_back(std::move(poly));
  }
  auto* body = new CPolyhedronBody();
  CBodyAccess::Set(*body, Guarded("CBody::CreatePolyhedronBody", [&] {
    // The geometry is copied, so the new body shares none with this one; an existing triangulation
    // is not carried over.
    return BRepBuilderAPI_Copy(CBodyAccess::Get(*this), true, false).Shape();
  }));
  body->m_faces = std::move(faces);
  return body;
}

}  // namespace kora
