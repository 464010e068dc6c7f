#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/values/Tolerance.h"
#include "kora/values/Vec3.h"

namespace kora {

class CCurve3d;
class CPlane;

// Where a space curve meets a plane.
class KORA_API CCurvSurfIntersector {
 public:
  enum Result {
    kNone = 0,     // no common point, or a null or invalid input
    kPoints = 1,   // isolated points (crossings and touchings)
    kInPlane = 2,  // the whole curve lies in the plane; its two ends are reported
  };

  // Points closer to the plane than this count as on it; g_DistEpsilon by
  // default. Returns the previous value; one that is not positive and finite is ignored.
  double SetDistEpsilon(double epsilon);

  // Appends the common points in the order of the curve's parameter, and
  // their parameters when params is given. Lines are solved exactly; other
  // curves by bracketing sign changes of the distance on 256 samples and
  // bisecting, plus samples that touch the plane.
  Result Intersect(const CCurve3d* curve, const CPlane& plane, std::vector<CVec3d>& points,
                   std::vector<double>* params = nullptr) const;

 private:
  double m_epsilon = g_DistEpsilon;
};

}  // namespace kora
