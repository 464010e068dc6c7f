/*
 * Builds extrusions and ruled lofts, and passes cuts by a CPlane on to Split. The two builders
 * turn unusable input away through Failed, make the body, and hand it to Checked, which decides
 * whether the caller gets it or null. The loft first places both sections in planes made from
 * their frames and tests how they lie to each other, since the order matters: crossing ruled faces
 * cannot be found reliably once the loft is made.
 */
#include <BRepOffsetAPI_ThruSections.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>

#include "kora/body/BodyBuilder.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/body/TopoTrack.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Convert.h"
#include "kora/body/occ/Guard.h"
#include "kora/body/occ/PlanarFace.h"
#include "kora/curves/Plane.h"
#include "kora/topology/Polygon.h"

namespace kora {

CBody* GBodyBuilder::ExtrudeBody(const CCoord3d& frame, CPolygon* polygon, const CVec3d& direction, double distance,
                                 CTopoTrack* track) const {
  // Cleared before the first return, so a failed call leaves no old entries in the track either.
  if (track) track->Clear();
  const char* const name = "GBodyBuilder::ExtrudeBody";
  if (!polygon) return Failed(name, "null polygon", nullptr);
  if (!IsUsableDirection(direction) || !std::isfinite(distance))
    return Failed(name, "direction or distance unusable", nullptr);
  // The sign goes into the direction and the length stays positive: distance -0.3 along (0, 0, 1)
  // becomes 0.3 along (0, 0, -1).
  const CVec3d vector = distance < 0 ? -direction : direction;
  auto* body = new CExtrudedBody(frame, polygon, vector, std::fabs(distance), true, m_checkInput);
  return Checked(name, body);
}

CBody* GBodyBuilder::FilletBody(const CCoord3d& bottomFrame, CPolygon* bottom, const CCoord3d& topFrame,
                                CPolygon* top) const {
  const char* const name = "GBodyBuilder::FilletBody";
  if (!bottom || !top || bottom->LoopCount() != 1 || top->LoopCount() != 1)
    return Failed(name, "a section missing or not of one loop", nullptr);
  const unsigned checks = m_checkInput ? CPolygon::kStandardChecks : CPolygon::kCheckClosed | CPolygon::kCheckConnected;
  if (!bottom->IsValid(checks) || !top->IsValid(checks)) return Failed(name, "a section fails its checks", nullptr);
  // The loft pairs the curves one for one, so a rectangle with four rounded corners, eight curves,
  // needs eight on the other section too.
  if (bottom->GetLoop(0)->CoedgeCount() != top->GetLoop(0)->CoedgeCount())
    return Failed(name, "sections of different coedge counts", nullptr);
  const Handle(Geom_Plane) bottomPlane = FramePlane(bottomFrame), topPlane = FramePlane(topFrame);
  if (bottomPlane.IsNull() || topPlane.IsNull()) return Failed(name, "a frame unusable", nullptr);
  // Each section must lie wholly on one side of the other's plane, or the
  // ruled faces cross (which the validity analysis does not see).
  auto oneSide = [](const CPolygon& section, const CCoord3d& frame, const CCoord3d& other) {
    // The corners of the bounding box stand for the section. The box encloses the section, so the
    // test may refuse a slanted case that would just clear, but does not let a crossing one
    // through.
    const CBox2d box = section.Box();
    const CVec3d normal = other.X.Cross(other.Y).Normalized();
    int sign = 0;
    for (const CVec2d& p : {box.min, box.max, CVec2d(box.min.x, box.max.y), CVec2d(box.max.x, box.min.y)}) {
      const double d = (frame.O + frame.X * p.x + frame.Y * p.y - other.O).Dot(normal);
      const int s = d > g_DistEpsilon ? 1 : (d < -g_DistEpsilon ? -1 : 0);
      // A corner within g_DistEpsilon of the plane counts as touching and is refused. Which side
      // the section lies on does not matter, as long as the four corners agree: level frames 3
      // apart give d = 3, or -3, four times.
      if (s == 0 || (sign != 0 && s != sign)) return false;
      sign = s;
    }
    return true;
  };
  if (!oneSide(*top, topFrame, bottomFrame) || !oneSide(*bottom, bottomFrame, topFrame))
    return Failed(name, "a section reaches across the other's plane", nullptr);
  const TopoDS_Shape shape = Guarded(name, [&] {
    TopoDS_Wire lower = ChainWire(*bottom->GetLoop(0), bottomPlane);
    TopoDS_Wire upper = ChainWire(*top->GetLoop(0), topPlane);
    if (lower.IsNull() || upper.IsNull()) return TopoDS_Shape();
    // The flags ask for a solid instead of an open shell, and for ruled faces instead of smoothed
    // ones.
    BRepOffsetAPI_ThruSections loft(true, true);
    // Keeps corresponding vertices together: without it rectangles twist.
    loft.CheckCompatibility(true);
    loft.AddWire(lower);
    loft.AddWire(upper);
    loft.Build();
    if (!loft.IsDone()) return Failed(name, "the Open CASCADE loft did not finish", TopoDS_Shape());
    TopoDS_Shape solid = loft.Shape();
    // A negative volume means the faces point inwards; reversing turns the solid right side out.
    if (ShapeVolume(solid) < 0) solid.Reverse();
    return solid;
  });
  // A loft whose faces cross is reported as done; refuse it whatever the flags.
  return Checked(name, NewBrepBody(shape), true);
}

// Validity is tested before the point and normal are read. The positive and negative versions
// differ in the flag given to Split and in the name they report.
CBody* GBodyBuilder::SplitPositiveBody(const CBody* body, const CPlane& plane) const {
  return plane.IsValid() ? Split(body, plane.Pos(), plane.GetNormal(), true)
                         : Failed("GBodyBuilder::SplitPositiveBody", "invalid plane", nullptr);
}

CBody* GBodyBuilder::SplitNegativeBody(const CBody* body, const CPlane& plane) const {
  return plane.IsValid() ? Split(body, plane.Pos(), plane.GetNormal(), false)
                         : Failed("GBodyBuilder::SplitNegativeBody", "invalid plane", nullptr);
}

}  // namespace kora
