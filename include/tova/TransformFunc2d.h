#pragma once
// Mirror, move and rotate planar geometry in place: kernel objects (through
// their Transform), points, point lists, chains and lists of chains. Points
// are taken at z = 0 and keep only their x and y. Angles are radians,
// counter-clockwise. Null objects, null axes and null chains in a list are
// skipped; an object that cannot take the matrix (kora's Transform refuses
// it) is left as it was.
#include <vector>

#include "kora/core/Geometry.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/CoedgeList.h"
#include "kora/values/Box2.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

class TOVA_API TovaRotateFunc2d {
 public:
  TovaRotateFunc2d() = default;
  TovaRotateFunc2d(const TovaRotateFunc2d&) = default;
  TovaRotateFunc2d& operator=(const TovaRotateFunc2d&) { return *this; }

  // About the vertical axis through (centre, 0).
  static void rotate(kora::CGeometry* object, const kora::CVec2d& centre, const double& angle);
  static void rotate(kora::CVec2d& point, const kora::CVec2d& centre, const double& angle);
  static void rotate(std::vector<kora::CVec2d>& points, const kora::CVec2d& centre, const double& angle);
  static void rotate(kora::CCoedgeList* chain, const kora::CVec2d& centre, const double& angle);
  static void rotate(std::vector<kora::CCoedgeList*>& chains, const kora::CVec2d& centre, const double& angle);
};

class TOVA_API TovaMoveFunc2d {
 public:
  TovaMoveFunc2d() = default;
  TovaMoveFunc2d(const TovaMoveFunc2d&) = default;
  TovaMoveFunc2d& operator=(const TovaMoveFunc2d&) { return *this; }

  // The offset added to the box's corners.
  static void move(kora::CBox2d& box, kora::CVec2d& offset);
  static void move(kora::CGeometry* object, kora::CVec2d& offset);
  static void move(kora::CVec2d& point, kora::CVec2d& offset);
  static void move(std::vector<kora::CVec2d>& points, kora::CVec2d& offset);
  static void move(kora::CCoedgeList* chain, kora::CVec2d& offset);
  static void move(std::vector<kora::CCoedgeList*>& chains, kora::CVec2d& offset);
};

class TOVA_API TovaMirrorFunc2d {
 public:
  TovaMirrorFunc2d() = default;
  TovaMirrorFunc2d(const TovaMirrorFunc2d&) = default;
  TovaMirrorFunc2d& operator=(const TovaMirrorFunc2d&) { return *this; }

  // Across the carrier of axis (its range plays no part).
  static void mirror(kora::CGeometry* object, kora::CLine2d* axis);
  static void mirror(kora::CVec2d& point, kora::CLine2d* axis);
  static void mirror(std::vector<kora::CVec2d>& points, kora::CLine2d* axis);
  static void mirror(kora::CCoedgeList* chain, kora::CLine2d* axis);
  static void mirror(std::vector<kora::CCoedgeList*>& chains, kora::CLine2d* axis);
};
