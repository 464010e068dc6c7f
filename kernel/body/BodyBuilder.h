#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/core/RefPtr.h"
#include "kora/values/Coord3.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec3.h"

namespace kora {

class CBody;
class CCurve3d;
class CFace;
class CPlane;
class CPolygon;
class CTopoTrack;

// Builds bodies: extrusions, sweeps, spirals, primitives, lofts; splits and
// decomposes them. Every result is new and carries no reference; a failure
// (bad input, an Open CASCADE error, a result that fails the checks) gives
// null, never an exception.
//
// Sections (polygons) are drawn in a plane whose placement each builder
// states. Tracks passed to builders are cleared: a built body's faces come
// from no operand body.
class KORA_API GBodyBuilder {
 public:
  // checkInput: refuse input bodies that fail the structural checks
  //   (CBody::kStructuralCheck), and polygons that fail their standard checks
  //   (CPolygon::kStandardChecks); without it polygons need only be closed
  //   and connected.
  // checkResult: refuse results that fail the structural checks. Sweeps and
  //   lofts must always pass CBody::kFullCheck: Open CASCADE reports some
  //   self-intersecting ones as done.
  GBodyBuilder(bool checkInput, bool checkResult);

  // The polygon placed in the frame's xy plane ((x, y) at O + x·X + y·Y; X and
  // Y must be orthonormal) and moved along direction by distance: a
  // CExtrudedBody. A negative distance extrudes against the direction, so
  // that signed thicknesses work; null for a zero distance, a direction in
  // the polygon's plane, a degenerate frame or a bad polygon.
  CBody* ExtrudeBody(const CCoord3d& frame, CPolygon* polygon, const CVec3d& direction, double distance,
                     CTopoTrack* track) const;

  // The section swept along the path (curves joined end to start).
  //
  // The section is placed at the path's start in the plane spanned by
  // x = up × tangent (horizontal, normalised) and the up vector: section
  // point (x, y) lies at start + x·x̂ + y·ûp. Positive section x is therefore
  // on the path's left seen from above (against the up vector), the side
  // into which a positive offset distance moves a planar curve; the earthwork
  // construction relies on this.
  // sweepType 0 keeps that relation to the up vector along the whole path
  // (the section's y stays along up, its x horizontal and square to the
  // path); 1 follows the path's own turning (corrected Frenet frame).
  // Corners of the path are mitred. A single straight curve gives a prism and
  // a single arc square to the up vector (type 0) a revolution about its
  // axis, which also takes a section reaching the arc's centre. Null for an
  // empty or broken path, a path whose start tangent is along the up vector,
  // or a section reaching past a curve's centre of curvature.
  CBody* SweepBody(CPolygon* section, const std::vector<CCurve3d*>& path, const CVec3d& up, int sweepType,
                   CTopoTrack* track) const;

  // The section swept along a spiral about the frame's z axis. The section
  // lies in the plane of the frame's x and z axes: section point (x, y) is at
  // O + (r0 + x)·X + y·Z. The spiral turns by sweepAngle (radians, > 0)
  // counter-clockwise about Z (clockwise when reversed), its radius going
  // from r0 to r1 and its height rising by rise (negative: falling). Null
  // when the section reaches the axis, a radius is negative, or a flat
  // spiral would overlap itself.
  CBody* SpiralBody(CPolygon* section, const CCoord3d& frame, double r0, double r1, double sweepAngle, double rise,
                    bool reversed, CTopoTrack* track) const;

  // A column between a bottom and a top section, each in its frame's xy
  // plane, joined by ruled faces curve for curve (the sections must have as
  // many curves, matched in loop order): rounded rectangles give a column
  // with rounded edges whose radii change from bottom to top. Null unless
  // both sections are single valid loops of as many curves; null also when
  // the ruled faces would cross (the frames' planes meeting inside the column).
  CBody* FilletBody(const CCoord3d& bottomFrame, CPolygon* bottom, const CCoord3d& topFrame, CPolygon* top) const;

  // The planar face moved along direction by distance (negative: against it).
  // Null for a curved face, a zero distance or a direction within
  // g_AngleEpsilon of the face's plane.
  CBody* ExtrudePlanarFace(const CFace* face, const CVec3d& direction, double distance) const;

  // The ball of the radius about centre; axis is its polar axis. Null for a
  // radius of at most g_DistEpsilon or a zero axis.
  CBody* SphereBody(const CVec3d& centre, const CVec3d& axis, double radius) const;
  // The cone (or frustum, with a top radius) from the base circle about
  // baseCentre to topCentre. Null when the height or the base radius is at
  // most g_DistEpsilon, or the top radius is negative.
  CBody* ConeBody(const CVec3d& baseCentre, const CVec3d& topCentre, double radius, double topRadius = 0) const;

  // The part of the body on the side of the plane (through point, with the
  // normal) into which the normal points (Positive) or the other side
  // (Negative). An empty body when nothing lies on that side, the body's
  // clone when all of it does; null for a null body or a zero normal.
  CBody* SplitPositiveBody(const CBody* body, const CVec3d& point, const CVec3d& normal) const;
  CBody* SplitNegativeBody(const CBody* body, const CVec3d& point, const CVec3d& normal) const;
  // The same with the plane's point and normal; null for an invalid plane.
  CBody* SplitPositiveBody(const CBody* body, const CPlane& plane) const;
  CBody* SplitNegativeBody(const CBody* body, const CPlane& plane) const;

  // The solids of the body as separate bodies, appended to pieces (a hollow
  // solid is one piece); the number appended.
  int DecomposedIntoConnectedBodys(const CBody* body, std::vector<CRefPtr<CBody>>& pieces) const;

  // 1 inside, 2 on the boundary (within tolerance), 3 outside; 0 for a null
  // or empty body or a non-finite point. Points in a cavity are outside.
  int GetPointBodyPosition(const CVec3d& point, const CBody* body, double tolerance = g_DistEpsilon) const;

 private:
  // The body, or null (reported as a failure of name) when it is empty or,
  // with the result check on, invalid; fullCheck refuses a body that fails
  // the full check whatever the flags.
  CBody* Checked(const char* name, CBody* body, bool fullCheck = false) const;
  CBody* Split(const CBody* body, const CVec3d& point, const CVec3d& normal, bool positive) const;

  bool m_checkInput;
  bool m_checkResult;
};

}  // namespace kora
