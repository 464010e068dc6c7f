// Boxes, point prisms, columns, flat slabs and the members that hand their
// numbers on to the kernel's builders.
#include <cmath>
#include <memory>
#include <vector>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/archi/ColumnCapBuilder.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/CuboidBody.h"
#include "kora/body/PolyhedronBody.h"
#include "kora/build/LoopBuilder.h"
#include "solids/FrameAxes.h"
#include "tova/Polyhedron3d.h"

using namespace kora;
using B = TovaPolyhedron3d;
using tova::detail::horizontalFrame;

namespace {

// The body, or null (freed) when the kernel left it empty.
CBody* nonEmpty(CBody* body) {
  if (body && body->IsEmpty()) {
    Free(body);
    return nullptr;
  }
  return body;
}

}  // namespace

CBody* B::createByBox(const CBox3d& box) { return nonEmpty(new CCuboidBody(box)); }

// Raises the top edge at the low y by a and the one at the high y by b. A box with z from 0 to
// 100, a 10 and b 30 slopes from 110 up to 130. Each edge is level, so the top stays flat.
CBody* B::createByBox(const CBox3d& box, double a, double b) {
  const CVec3d& lo = box.min;
  const CVec3d& hi = box.max;
  const CVec3d top[4] = {{lo.x, lo.y, hi.z + a}, {hi.x, lo.y, hi.z + a}, {hi.x, hi.y, hi.z + b},
                         {lo.x, hi.y, hi.z + b}};
  // The corners run in the same order as in top, so that corner i of one lies above corner i of
  // the other.
  const CVec3d bottom[4] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}};
  return nonEmpty(new CPolyhedronBody(4, top, bottom));
}

// The given points form one end and their copies, moved by offset, the other. The caller's array
// is not changed, and fewer than three points give null.
CBody* B::createByPoints(Vec3* points, Vec3& offset, int n) {
  if (!points || n < 3) return nullptr;
  std::vector<CVec3d> moved(points, points + n);
  for (CVec3d& p : moved) p = p + offset;
  return nonEmpty(new CPolyhedronBody(n, moved.data(), points));
}

// The direction is world z even for a tilted face, so h is a vertical height and not a thickness
// square to the face.
CBody* B::createByFace(const CFace* face, double h) {
  return GBodyBuilder(true, true).ExtrudePlanarFace(face, CVec3d(0, 0, 1), h);
}

// p stays with a and q with b in both cases; first only decides which pair leads the list of
// layers. With first false the list is q at b, then p at a.
CBody* B::createByPolygon(CPolygon* p, CPolygon* q, bool first, double a, double b) {
  const GColumnCapBuilder::Layer lower{first ? a : b, first ? p : q};
  const GColumnCapBuilder::Layer upper{first ? b : a, first ? q : p};
  const GColumnCapBuilder::Layer layers[2] = {lower, upper};
  return GColumnCapBuilder::CreateBody(layers, 2, CVec2d(0, 0), nullptr, 0);
}

CBody* B::createColumn(CPolygon* polygon, double z, double h) {
  return GBodyBuilder(true, true).ExtrudeBody(horizontalFrame(CVec3d(0, 0, z)), polygon, CVec3d(0, 0, 1), h,
                                              nullptr);
}

CBody* B::createColumn(CPolygon* polygon, double z, double a, double b) {
  return GArchiBodyBuilder(true).EarthworkSlope(horizontalFrame(CVec3d(0, 0, z)), polygon, a, b);
}

// The array's length is not handed on, so the caller must supply as many slopes as the builder
// reads for this polygon.
CBody* B::createColumn(CPolygon* polygon, double z, double a, double* slopes) {
  if (!slopes) return nullptr;
  return GArchiBodyBuilder(true).EarthworkSlope(horizontalFrame(CVec3d(0, 0, z)), polygon, a,
                                                static_cast<const double*>(slopes));
}

CBody* B::createSlab(CPolygon* polygon, CPlane& plane, double thickness, bool alongNormal) {
  if (!plane.IsValid()) return nullptr;
  const CVec3d normal = plane.GetNormal();
  CVec3d direction = normal;
  double distance = thickness;
  if (!alongNormal) {
    // Vertical, but on the same side as the normal, so the product below is positive and the sign
    // of thickness keeps its meaning.
    direction = CVec3d(0, 0, normal.z > 0 ? 1 : -1);
    // The vertical distance that leaves the wanted thickness square to the plane: normal (0.6, 0,
    // 0.8) and thickness 200 give 250.
    distance = thickness / normal.Dot(direction);
  }
  return GBodyBuilder(true, true).ExtrudeBody(horizontalFrame(plane.Pos()), polygon, direction, distance, nullptr);
}

CBody* B::createSpiralSlab(double a0, double a1, double z0, double z1, double r0, double r1, double thickness,
                           const Vec2& centre) {
  const double w = r1 - r0;
  // Equal or swapped radii leave no width to sweep; the negated test also refuses a value that is
  // not a number.
  if (!(w > 0)) return nullptr;
  // Centred at half its own size, the rectangle has a corner at the origin, so its width counts
  // outward from r0.
  CLoop* loop = GLoopBuilder::CreateRect(w, thickness, CVec2d(w / 2, thickness / 2));
  if (!loop) return nullptr;
  CPolygon profile;
  profile.AddLoop(loop);
  CCoord3d frame;
  frame.O = CVec3d(centre.x, centre.y, z0);
  // X and Y are square unit vectors in plan for any a0, and their cross product points straight
  // up. At a0 = 0 they are (0, 1, 0) and (-1, 0, 0).
  frame.X = CVec3d(std::sin(a0), std::cos(a0), 0);
  frame.Y = CVec3d(-std::cos(a0), std::sin(a0), 0);
  frame.Z = frame.X.Cross(frame.Y);
  // The builder takes the size of the turn and its sense apart: from 2 to 0.5 is a turn of 1.5
  // with the flag set.
  return GBodyBuilder(true, true).SpiralBody(&profile, frame, r0, r0, std::fabs(a1 - a0), z1 - z0, a1 - a0 < 0,
                                             nullptr);
}

// The width is the difference of the radii, and the inner radius is given for both ends, so the
// flight keeps its distance from the centre.
CBody* B::createSpiralFlight(double a0, double a1, double bottom, double top, double innerRadius,
                             double outerRadius, double thickness, int stepCount, const Vec2& centre,
                             bool withWaist) {
  const double sweep = a1 - a0;
  CBody* flight = GArchiBodyBuilder(true).SpiralFlight(centre, outerRadius - innerRadius, thickness, innerRadius,
                                                       innerRadius, std::fabs(sweep), bottom, top, sweep < 0,
                                                       stepCount, withWaist, true);
  // The builder starts every flight on the ray along +x: turn it to its own
  // start angle.
  if (flight && std::isfinite(a0) && a0 != 0 &&
      !flight->Transform(CMatrix4<double>::Rotation(CVec3d(0, 0, 1), CVec3d(centre.x, centre.y, 0), a0))) {
    // A flight that could not be turned would stand at the wrong angle, so it is freed and null
    // returned.
    Free(flight);
    return nullptr;
  }
  return flight;
}

CBody* B::createTrapezoidFlight(CPolygon* plan, double steps, double bottom, double top, double depth,
                                bool depthInRise) {
  // From 0 to 3000 with depth 200 the height is 3000 when the depth is part of the rise, otherwise
  // 2800.
  const double height = depthInRise ? top - bottom : top - bottom - depth;
  const CPlane base(CVec3d(0, 0, bottom), CVec3d(0, 0, 1));
  // Fractions are dropped, not rounded: 12.7 steps count as 12 and a height of 2800.9 as 2800.
  return GArchiBodyBuilder(true).TrapezoidFlight(plan, base, std::trunc(steps), std::trunc(depth),
                                                 std::trunc(height), 0, true, false);
}

CBody* B::createWall(CCurve2d* axis, double thickness, double leftWidth, double startBottom, double startTop,
                     double endBottom, double endTop) {
  // The builder wants the left width before the thickness, the reverse of this member's order. The
  // 0 is the lean, so the wall stands upright.
  return GArchiBodyBuilder(true).WallBody(axis, leftWidth, thickness, 0, startBottom, startTop, endBottom, endTop);
}
