#pragma once
// Internal to kernel/body: how the operators read and set a body's B-rep.
#include <TopoDS_Shape.hxx>

#include "kora/body/Body.h"
#include "kora/body/occ/Shape.h"

namespace kora {

class CBodyAccess {
 public:
  static const TopoDS_Shape& Get(const CBody& body) { return body.m_shape->shape; }
  static void Set(CBody& body, const TopoDS_Shape& shape) { body.m_shape->shape = shape; }
};

// A new CBrepBody of the shape, or null for a null shape.
CBody* NewBrepBody(const TopoDS_Shape& shape);

}  // namespace kora

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "kora/body/Edge.h"
#include "kora/body/Face.h"

namespace kora {

class CFaceAccess {
 public:
  static const TopoDS_Face& Get(const CFace& face) { return face.m_shape->face; }
  static CFace* New(const TopoDS_Face& face);
};

class CEdgeAccess {
 public:
  static const TopoDS_Edge& Get(const CEdge& edge) { return edge.m_shape->edge; }
  static CEdge* New(const TopoDS_Edge& edge);
};

}  // namespace kora
