/*
 * Builds a closed solid from points and index loops. The edge cache makes one vertex per point and
 * one edge per pair of indices, so that adjoining faces share topology; the closure test on the
 * shell depends on this. Faces are added to a single shell, which is then checked for closure and
 * volume and turned round if it came out inside out.
 */
#include "kora/body/occ/Polyhedron.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <map>
#include <utility>

#include "kora/body/occ/Convert.h"

namespace kora {
namespace {

class CEdgeCache {
 public:
  explicit CEdgeCache(const std::vector<CVec3d>& points) {
    BRep_Builder builder;
    for (const CVec3d& p : points) {
      TopoDS_Vertex v;
      builder.MakeVertex(v, ToPnt(p), Precision::Confusion());
      m_vertices.push_back(v);
    }
  }
  // The edge from a to b, oriented that way; shared with the edge from b to a.
  TopoDS_Edge Get(int a, int b) {
    // The sorted pair is the key, so Get(2, 5) and Get(5, 2) find the same edge, stored from 2 to
    // 5. The second call reverses its own copy, which leaves the stored orientation alone.
    const auto key = std::minmax(a, b);
    auto it = m_edges.find(key);
    if (it == m_edges.end()) {
      const TopoDS_Edge e = BRepBuilderAPI_MakeEdge(m_vertices[key.first], m_vertices[key.second]).Edge();
      it = m_edges.emplace(key, e).first;
    }
    TopoDS_Edge e = it->second;
    if (a != key.first) e.Reverse();
    return e;
  }

 private:
  std::vector<TopoDS_Vertex> m_vertices;
  std::map<std::pair<int, int>, TopoDS_Edge> m_edges;
};

TopoDS_Wire MakeWire(CEdgeCache& edges, const std::vector<int>& loop) {
  BRepBuilderAPI_MakeWire wire;
  // The modulo closes the loop: {0, 1, 2} gives the edges 0-1, 1-2 and 2-0.
  for (size_t i = 0; i < loop.size(); ++i) wire.Add(edges.Get(loop[i], loop[(i + 1) % loop.size()]));
  return wire.IsDone() ? wire.Wire() : TopoDS_Wire();
}

bool MakeFace(CEdgeCache& edges, const CIndexFace& face, TopoDS_Face& out) {
  const TopoDS_Wire outer = MakeWire(edges, face[0]);
  if (outer.IsNull()) return false;
  // With true the maker accepts only a plane through the wire, so a warped loop fails here, which
  // is what lets BuildPolyhedron fall back to triangles.
  BRepBuilderAPI_MakeFace maker(outer, true);
  if (!maker.IsDone()) return false;
  for (size_t i = 1; i < face.size(); ++i) {
    const TopoDS_Wire hole = MakeWire(edges, face[i]);
    if (hole.IsNull()) return false;
    maker.Add(hole);
  }
  if (!maker.IsDone()) return false;
  out = maker.Face();
  return true;
}

}  // namespace

TopoDS_Shape BuildPolyhedron(const std::vector<CVec3d>& points, const std::vector<CIndexFace>& faces,
                             size_t firstSplittable) {
  CEdgeCache edges(points);
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (size_t k = 0; k < faces.size(); ++k) {
    const CIndexFace& face = faces[k];
    if (face.empty() || face[0].size() < 3) return TopoDS_Shape();
    TopoDS_Face f;
    if (MakeFace(edges, face, f)) {
      builder.Add(shell, f);
      continue;
    }
    if (k < firstSplittable || face.size() != 1 || face[0].size() != 4) return TopoDS_Shape();
    const std::vector<int>& q = face[0];
    // Splits along the diagonal q[0]-q[2]. For {4, 5, 6, 7} the triangles {4, 5, 6} and {4, 6, 7}
    // run it as 6 to 4 and 4 to 6, so they share one cached edge in opposite directions.
    for (const CIndexFace& triangle : {CIndexFace{{q[0], q[1], q[2]}}, CIndexFace{{q[0], q[2], q[3]}}}) {
      if (!MakeFace(edges, triangle, f)) return TopoDS_Shape();
      builder.Add(shell, f);
    }
  }
  if (!BRep_Tool::IsClosed(shell)) return TopoDS_Shape();
  shell.Closed(true);
  auto makeSolid = [&] {
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
  };
  TopoDS_Solid solid = makeSolid();
  const double volume = ShapeVolume(solid);
  const double size = ShapeBox(solid).Diagonal();
  // The limit scales with the cube of the box diagonal: for a diagonal of 10 it is 1e-6. Written
  // as a negated comparison, it refuses a NaN volume too.
  if (!(std::fabs(volume) > 1e-9 * size * size * size)) return TopoDS_Shape();
  if (volume > 0) return solid;
  // A negative volume means the faces point inward. The solid already made holds the shell as it
  // was, so a new one is built from the reversed shell.
  shell.Reverse();
  return makeSolid();
}

}  // namespace kora
