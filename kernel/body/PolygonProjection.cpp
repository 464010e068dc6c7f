/*
 * Carries a polygon from the plane of one frame to the plane of another along a direction, by
 * reducing the projection to a planar affine map. OrientProjectPolygon checks its input, finds
 * that map from the images of the first frame's origin and axes, and applies it to a clone, so the
 * input polygon is not changed. ProjectPolygon is the case where the direction is the new frame's
 * normal.
 */
#include "kora/body/PolygonProjection.h"

#include <cmath>

#include "kora/core/detail/ReportError.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/detail/PlanarMap.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"

namespace kora {
namespace {

// Z is not tested because the projection takes its normals from X × Y and never reads Z.
bool Orthonormal(const CCoord3d& f) {
  const double eps = 1e-9;
  return f.O.IsFinite() && f.X.IsFinite() && f.Y.IsFinite() && std::fabs(f.X.Length() - 1) < eps &&
         std::fabs(f.Y.Length() - 1) < eps && std::fabs(f.X.Dot(f.Y)) < eps;
}

// The arc as an ellipse of equal radii, so that it can take any affine map.
CEllipse2d* ArcAsEllipse(const CArc2d& arc) {
  const double a0 = arc.StartAngle(), a1 = arc.EndAngle();
  const double r = arc.Radius();
  // A full circle passes the same angle as start and end.
  const bool full = arc.SweepAngle() >= kTwoPi - g_AngleEpsilon;
  if (arc.ClockSign() > 0) return new CEllipse2d(arc.Center(), {1, 0}, r, r, a0, full ? a0 : a1);
  // The ellipse is built with the angles exchanged and then reversed: a clockwise arc from 90° to
  // 0° becomes the ellipse from 0° to 90°, turned round to start at 90° again.
  auto* e = new CEllipse2d(arc.Center(), {1, 0}, r, r, full ? a0 : a1, a0);
  e->Reverse();
  return e;
}

}  // namespace

CPolygon* OrientProjectPolygon(const CCoord3d& frame, const CPolygon* polygon, const CCoord3d& newFrame,
                               const CVec3d& direction) {
  const char* const name = "OrientProjectPolygon";
  if (!polygon) return Failed(name, "null polygon", nullptr);
  if (!Orthonormal(frame) || !Orthonormal(newFrame) || !direction.IsFinite())
    return Failed(name, "a frame not orthonormal or the direction not finite", nullptr);
  const CVec3d d = direction.Normalized();
  const CVec3d n = newFrame.X.Cross(newFrame.Y);
  const double along = d.Dot(n);
  // Both vectors are of unit length, so each product is the sine of the angle between the
  // direction and a plane. The first also guards the division by along in map.
  if (std::fabs(along) < std::sin(g_AngleEpsilon) || std::fabs(d.Dot(frame.X.Cross(frame.Y))) < std::sin(g_AngleEpsilon))
    return Failed(name, "the direction runs along a frame's plane", nullptr);
  // The plane point (x, y) of the first frame, carried along d, in the new frame.
  auto map = [&](const CVec3d& w, bool point) {
    // A point slides along d until it lies in the new plane; an axis is a difference of points, so
    // the origin drops out. With the new frame on the world axes, d = (0, 0, -1) and w = (3, 4,
    // 5), along is -1 and the point lands on (3, 4).
    const CVec3d moved = point ? w - d * ((w - newFrame.O).Dot(n) / along) : w - d * (w.Dot(n) / along);
    const CVec3d rel = point ? moved - newFrame.O : moved;
    return CVec2d(rel.Dot(newFrame.X), rel.Dot(newFrame.Y));
  };
  // These three images fix the whole map: (x, y) goes to origin + x·u + y·v, which the matrix
  // holds as rows for row vectors.
  const CVec2d origin = map(frame.O, true), u = map(frame.X, false), v = map(frame.Y, false);
  CMatrix4d m;
  m.m[0][0] = u.x;
  m.m[0][1] = u.y;
  m.m[1][0] = v.x;
  m.m[1][1] = v.y;
  m.m[3][0] = origin.x;
  m.m[3][1] = origin.y;
  const CPlanarMap planar(m);
  double scale = 0;
  if (!planar.IsRegular()) return Failed(name, "the projection is not regular", nullptr);
  CRefPtr<CPolygon> result = polygon->Clone();
  // An arc stays an arc only under a similarity, so arcs must become ellipses before Transform. A
  // circle of radius 2 in a plane tilted by 60°, projected along the new normal, gets half-axes 2
  // and 1.
  if (!planar.IsSimilarity(&scale)) {
    for (int i = 0; i < result->LoopCount(); ++i) {
      CLoop* loop = result->GetLoop(i);
      for (int k = 0; k < loop->CoedgeCount(); ++k) {
        const CCurve2d* c = loop->GetCurve(k);
        if (c && c->Type() == CCurve2d::kArc) loop->GetCoedge(k)->SetCurve(ArcAsEllipse(*static_cast<const CArc2d*>(c)));
      }
    }
  }
  if (!result->Transform(m)) return Failed(name, "the polygon refuses the projection", nullptr);
  return result.release();
}

CPolygon* ProjectPolygon(const CCoord3d& frame, const CPolygon* polygon, const CCoord3d& newFrame) {
  // A frame whose plane is perpendicular to the new one gives null, since the normal then runs
  // along it.
  return OrientProjectPolygon(frame, polygon, newFrame, newFrame.X.Cross(newFrame.Y));
}

}  // namespace kora
