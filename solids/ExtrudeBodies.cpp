// Straight extrusions and the spiral sweep of element sections.
#include <cmath>
#include <memory>

#include "kora/body/BodyBuilder.h"
#include "kora/body/PolygonProjection.h"
#include "solids/FrameAxes.h"
#include "tova/ElementBodies.h"

using namespace kora;
using tova::detail::isHorizontalAxis;
using tova::detail::isVerticalAxis;
using tova::detail::kZeroLength;

CBody* ExtrudeBody(CCoord3d& frame, CPolygon* polygon, const CVec3d& direction, double from, double to) {
  if (!polygon || !std::isfinite(from) || !std::isfinite(to)) return nullptr;
  CCoord3d placed = frame;
  // The builder extrudes along the unit direction, so the start moves by
  // the same measure.
  if (std::fabs(from) > kZeroLength) placed.O = placed.O + direction.Normalized() * from;
  if (!(placed.X.Dot(placed.Y.Cross(placed.Z)) > 0)) placed.Z = placed.X.Cross(placed.Y);
  return GBodyBuilder(true, true).ExtrudeBody(placed, polygon, direction, to - from, nullptr);
}

CBody* createThicknessBody(CCoord3d& frame, CPolygon* polygon, double thickness, bool vertical) {
  CVec3d direction = frame.Z;
  double distance = thickness;
  if (vertical && !isHorizontalAxis(frame.Z)) {
    direction = CVec3d(0, 0, 1);
    distance = thickness / frame.Z.z;
  }
  return ExtrudeBody(frame, polygon, direction, 0, distance);
}

CBody* createThicknessBody(CCoord3d& frame, CPolygon* polygon, double from, double to, bool horizontal) {
  CVec3d direction = frame.Z;
  if (horizontal && !isHorizontalAxis(frame.Y) && !isVerticalAxis(frame.Y) && !isHorizontalAxis(frame.Z)) {
    direction = frame.X.Normalized().Cross(CVec3d(0, 0, 1));
    const double scale = std::sqrt(1 - frame.Z.z * frame.Z.z);
    from /= scale;
    to /= scale;
  }
  return ExtrudeBody(frame, polygon, direction, from, to);
}

namespace {

// The section carried (square to the target plane) onto the frame at the
// same origin with the axes x and y; frame becomes that frame. False when
// the section cannot be carried.
bool carrySection(CCoord3d& frame, std::unique_ptr<CPolygon>& section, CVec3d x, CVec3d y) {
  const CCoord3d target(frame.O, x, y);
  section.reset(ProjectPolygon(frame, section.get(), target));
  if (!section) return false;
  frame = target;
  return true;
}

// The stand and section bodies: the section, carried onto the frame of x and
// y when upright is set on a tilted frame, extruded along the frame's own
// (tilted) z axis.
CBody* uprightBody(CCoord3d& frame, CPolygon* polygon, double height, bool upright, CVec3d x, CVec3d y) {
  if (!polygon) return nullptr;
  const CVec3d direction = frame.Z;
  if (!upright || isVerticalAxis(frame.Z) || isHorizontalAxis(frame.Z))
    return ExtrudeBody(frame, polygon, direction, 0, height);
  std::unique_ptr<CPolygon> section(polygon->Clone());
  CCoord3d carried = frame;
  if (!carrySection(carried, section, x, y)) return nullptr;
  frame = carried;
  return ExtrudeBody(frame, section.get(), direction, 0, height);
}

}  // namespace

CBody* createStandBody(CCoord3d& frame, CPolygon* polygon, double height, bool upright) {
  return uprightBody(frame, polygon, height, upright, CVec3d(1, 0, 0), CVec3d(0, 1, 0));
}

CBody* createSectionBody(CCoord3d& frame, CPolygon* polygon, double height, bool upright) {
  return uprightBody(frame, polygon, height, upright, frame.X, CVec3d(0, 0, 1));
}

CBody* SpiralBody(CPolygon* section, const CCoord3d& frame, double radius, double startAngle, double endAngle,
                  double bottom, double top, bool clockwise) {
  if (!section || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return nullptr;
  CCoord3d turned = frame;
  if (startAngle != 0) {
    const double c = std::cos(startAngle), s = std::sin(startAngle);
    turned.X = frame.X * c + frame.Y * s;
    turned.Y = frame.Y * c - frame.X * s;
  }
  return GBodyBuilder(true, true).SpiralBody(section, turned, radius, radius, std::fabs(endAngle - startAngle),
                                             top - bottom, clockwise, nullptr);
}
