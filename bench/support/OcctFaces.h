#pragma once
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <vector>

#include "kora/body/occ/PlanarFace.h"
#include "kora/topology/Polygon.h"

namespace bench {

// The polygon's faces on the xy plane, for Open CASCADE's planar operations;
// checked for closure and connection only.
inline std::vector<TopoDS_Face> XYFaces(const kora::CPolygon& p) {
  return kora::PolygonFaces(p, new Geom_Plane(gp_Pln()), false);
}

// All of them in one compound, one Boolean operand.
inline TopoDS_Shape XYFaceCompound(const kora::CPolygon& p) {
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (const TopoDS_Face& f : XYFaces(p)) builder.Add(compound, f);
  return compound;
}

}  // namespace bench
