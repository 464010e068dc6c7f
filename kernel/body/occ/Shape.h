#pragma once
// Internal to kernel/body: the Open CASCADE side of the body classes.
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace kora {

struct CBodyShape {
  TopoDS_Shape shape;
};

struct CFaceShape {
  TopoDS_Face face;
};

struct CEdgeShape {
  TopoDS_Edge edge;
};

}  // namespace kora
