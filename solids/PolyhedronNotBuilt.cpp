// Members declared for callers and never built.
#include "tova/Polyhedron3d.h"

using namespace kora;
using B = TovaPolyhedron3d;

// Like the members below, this returns null without reading its arguments, so callers must test
// the result and have nothing to free.
CBody* B::createSlabOpening(CPolygon*, const Vec2&, const Vec3&, const Vec3&, double) { return nullptr; }
CBody* B::createSpinBody(CCoedgeList*, const Vec2&) { return nullptr; }
CBody* B::createPile(CPolygon*, double, double, double, double, double) { return nullptr; }
// The int is not written either, so it keeps the value the caller gave it.
CBody* B::createEarth(CPlane*, double, CPolygon*, CPolygon*, int*) { return nullptr; }
CBody* B::createEarth(CLine2d&, double, double, double, double, double, double, double) { return nullptr; }
CBody* B::createFace(CPolygon*, double, bool) { return nullptr; }
CBody* B::createByWall(CLine2d&, double, double, double, double, double, double) { return nullptr; }
// The overload taking a CCurve2d axis does build a wall; this one, with its two lines, does not.
CBody* B::createWall(CLine2d&, double, double, double, double, CLine2d&, double, double, double, double) {
  return nullptr;
}
CBody* B::createBeam(CPolygon*, CLine2d&, Vec2&, double, double, int) { return nullptr; }
CBody* B::createBeam(CPolygon*, const Vec2&, CLine2d&, double, double, CLine2d&, double, double) { return nullptr; }
CBody* B::createOpening(CPolygon*, CLine2d&, double, double, double) { return nullptr; }
// The overload taking a face pointer and one height is the one that builds.
CBody* B::createByFace(CFace&, double, double) { return nullptr; }
// Two polygons and a flag select the overload that builds a body.
CBody* B::createByPolygon(CPolygon*, double, double) { return nullptr; }
CBody* B::createSweptBody(CPolygon*, Vec3&, double) { return nullptr; }
CBody* B::createSweptBody(CPolygon*, Vec3&, Vec3&, double) { return nullptr; }
CBody* B::createObliqueBody(CPolygon*, CPolygon*, double, double) { return nullptr; }
CBody* B::createObliqueBody(CLine2d&, CLine2d&, CLine2d&, CLine2d&, double, double, double, double) {
  return nullptr;
}
CBody* B::createObliqueBody(CLine2d&, CLine2d&, CLine2d&, CLine2d&, double, double, double, double, double, double,
                            double, double) {
  return nullptr;
}
