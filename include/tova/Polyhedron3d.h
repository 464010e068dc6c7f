#pragma once
// The catalogue of building-element solids: boxes and point prisms, columns
// and earthwork slopes, flat and curved slabs, spiral slabs and flights,
// trapezoid flights and walls. Every body returned is new and the caller's,
// no reference held (release it with kora::Free); inputs are only read.
// A block of members is declared for callers and not built: they always
// give null.
#include "kora/body/Body.h"
#include "kora/body/Face.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/Plane.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Box3.h"
#include "kora/values/Coord3.h"
#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"
#include "tova/Export.h"

// All members are static.
class TOVA_API TovaPolyhedron3d {
 public:
  using CBody = kora::CBody;
  using CPolygon = kora::CPolygon;
  using CLine2d = kora::CLine2d;
  using Vec2 = kora::CVec2d;
  using Vec3 = kora::CVec3d;
  using Frame = kora::CCoord3d;

  static CBody* createByBox(const kora::CBox3d& box);
  // The box with its top raised by a along its low y side and by b along
  // its high y side.
  static CBody* createByBox(const kora::CBox3d& box, double a, double b);
  // The prism between the n points and the points moved by offset.
  static CBody* createByPoints(Vec3* points, Vec3& offset, int n);
  static CBody* createByFace(const kora::CFace* face, double h);
  // A two-layer cap: {a, p} under {b, q} when first is set, else {b, q}
  // under {a, p}.
  static CBody* createByPolygon(CPolygon* p, CPolygon* q, bool first, double a, double b);
  // The vertical prism from z to z + h.
  static CBody* createColumn(CPolygon* polygon, double z, double h);
  // The earthwork slope on the polygon at z, of height a and slope b (or one
  // slope per coedge).
  static CBody* createColumn(CPolygon* polygon, double z, double a, double b);
  static CBody* createColumn(CPolygon* polygon, double z, double a, double* slopes);
  // A slab of the thickness from the plane, along its normal or vertically
  // by as much as keeps it that thick across the plane.
  static CBody* createSlab(CPolygon* polygon, kora::CPlane& plane, double thickness, bool alongNormal);
  // A dome (or, with cone, a conical slab) of thickness |t| at height z: the
  // cap of rise f on the sphere of radius |r|, upward for r > 0.
  static CBody* createSlab(CPolygon* polygon, Vec2 centre, double t, double z, double r, double f, bool cone);
  // A cylindrical arch slab along the axis line, as the dome across it.
  static CBody* createSlab(CPolygon* polygon, CLine2d* axis, double t, double z, double r, double f);
  static CBody* createSphereSlabBody(CPolygon* outline, Vec2 centre, double t, double r, double f, double chord,
                                     Frame frame, bool vertical);
  static CBody* createConeSlabBody(CPolygon* outline, Vec2 centre, double t, double f, double d, Frame frame,
                                   bool vertical);
  static CBody* createArchSlabBody(CPolygon* outline, CLine2d* axis, double t, double r, double f, double chord,
                                   Frame frame, bool vertical);
  static CBody* createSpiralSlab(double a0, double a1, double z0, double z1, double r0, double r1, double thickness,
                                 const Vec2& centre);
  static CBody* createSpiralFlight(double a0, double a1, double bottom, double top, double innerRadius,
                                   double outerRadius, double thickness, int stepCount, const Vec2& centre,
                                   bool withWaist);
  static CBody* createTrapezoidFlight(CPolygon* plan, double steps, double bottom, double top, double depth,
                                      bool depthInRise);
  static CBody* createWall(kora::CCurve2d* axis, double thickness, double leftWidth, double startBottom,
                           double startTop, double endBottom, double endTop);

  // Declared, not built: null for any input.
  static CBody* createSlabOpening(CPolygon*, const Vec2&, const Vec3&, const Vec3&, double);
  static CBody* createSpinBody(kora::CCoedgeList*, const Vec2&);
  static CBody* createPile(CPolygon*, double, double, double, double, double);
  static CBody* createEarth(kora::CPlane*, double, CPolygon*, CPolygon*, int*);
  static CBody* createEarth(CLine2d&, double, double, double, double, double, double, double);
  static CBody* createFace(CPolygon*, double, bool);
  static CBody* createByWall(CLine2d&, double, double, double, double, double, double);
  static CBody* createWall(CLine2d&, double, double, double, double, CLine2d&, double, double, double, double);
  static CBody* createBeam(CPolygon*, CLine2d&, Vec2&, double, double, int);
  static CBody* createBeam(CPolygon*, const Vec2&, CLine2d&, double, double, CLine2d&, double, double);
  static CBody* createOpening(CPolygon*, CLine2d&, double, double, double);
  static CBody* createByFace(kora::CFace&, double, double);
  static CBody* createByPolygon(CPolygon*, double, double);
  static CBody* createSweptBody(CPolygon*, Vec3&, double);
  static CBody* createSweptBody(CPolygon*, Vec3&, Vec3&, double);
  static CBody* createObliqueBody(CPolygon*, CPolygon*, double, double);
  static CBody* createObliqueBody(CLine2d&, CLine2d&, CLine2d&, CLine2d&, double, double, double, double);
  static CBody* createObliqueBody(CLine2d&, CLine2d&, CLine2d&, CLine2d&, double, double, double, double, double,
                                  double, double, double);
};
