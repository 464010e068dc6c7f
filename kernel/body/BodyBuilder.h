#pragma once
#include <vector>

#include "core/RefPtr.h"
#include "values/Coord3.h"
#include "values/Tolerance.h"
#include "values/Vec3.h"

namespace kora {

class CBody;
class CFace;
class CTopoTrack;

// Builds bodies: extrusions, sweeps, spirals, primitives, lofts; splits and
// decomposes them. Every result is new and carries no reference; a failure
// (bad input, an Open CASCADE error, a result that fails the checks) gives
// null, never an exception.
class GBodyBuilder {
 public:
  // checkInput: refuse input bodies that are empty or fail IsValid.
  // checkResult: refuse results that fail IsValid.
  GBodyBuilder(bool checkInput, bool checkResult);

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

  // The solids of the body as separate bodies, appended to pieces (a hollow
  // solid is one piece); the number appended.
  int DecomposedIntoConnectedBodys(const CBody* body, std::vector<CRefPtr<CBody>>& pieces) const;

  // 1 inside, 2 on the boundary (within tolerance), 3 outside; 0 for a null
  // or empty body or a non-finite point. Points in a cavity are outside.
  int GetPointBodyPosition(const CVec3d& point, const CBody* body, double tolerance = g_DistEpsilon) const;

 private:
  CBody* Checked(CBody* body) const;
  CBody* Split(const CBody* body, const CVec3d& point, const CVec3d& normal, bool positive) const;

  bool m_checkInput;
  bool m_checkResult;
};

}  // namespace kora
