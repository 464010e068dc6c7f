// Opening voids, door and window frames, and glass panes.
#include <cmath>
#include <memory>

#include "foundation/Compare.h"
#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/core/RefPtr.h"
#include "kora/offset/Offset.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/values/Tolerance.h"
#include "solids/OpeningSupport.h"
#include "tova/ElementBodies.h"
#include "tova/Offset2d.h"
#include "tova/OpeningBodies.h"
#include "tova/ShapeBuilders.h"

using namespace kora;
using namespace tova::detail;

namespace {

using CurvePtr = std::unique_ptr<CCurve2d>;
using PolygonPtr = std::unique_ptr<CPolygon>;

// Values closer than g_DistEpsilon count as equal, so this is true only for a clear excess.
bool greater(double a, double b) { return compareWithTolerance(a, b, g_DistEpsilon) > 0; }

// The null test must come first, since the other two read the outline. The builders below rely on
// this check and use the outline without testing it again.
bool usableOutline(const CPolygon* outline) {
  return outline && !outline->IsEmpty() && outline->IsValid(CPolygon::kStandardChecks);
}

// The section extruded along the line across the wall, from a frame at the
// line's start raised to bottom, along the wall and upright.
CBody* bodyAlongLine(const CLine2d& line, CPolygon* section, double bottom, const CCurve2d* axis,
                     const CVec2d& point) {
  // Without an axis this is (1, 0), so the section then lies along world x.
  const CVec2d x = wallTangent(axis, point);
  // The section's own x runs along the wall and its y points up, so a plan polygon drawn flat
  // stands upright in the wall.
  CCoord3d frame(CVec3d(line.StartPoint().x, line.StartPoint().y, bottom), CVec3d(x.x, x.y, 0), CVec3d(0, 0, 1));
  const CVec2d along = line.Dir();
  return ExtrudeBody(frame, section, CVec3d(along.x, along.y, 0), 0, line.Length());
}

// The void in a wall with an axis: a wall body laid along the opening's line, as wide as the depth
// asks for.
CBody* archedOpening(CCurve2d* axis, CPolygon* outline, double a, double c, const CVec2d& point, double d, double e,
                     double depth, double lean) {
  CurvePtr line(arcOpeningLine(outline, c, point, d, e, axis, 0));
  if (!line) return nullptr;
  double width = d, offset = e;
  // The extra depth is split evenly between both sides, so the middle stays put: d 200, e 100 and
  // depth 300 give width 300 and offset 150.
  if (greater(depth, d)) {
    width = depth;
    offset = e + (depth - d) / 2;
  }
  if (axis->Type() == CCurve2d::kArc) {
    const double bound = GetOffsetMaxRadius(line.get());
    // A width of twice the bound or more is cut to 10 less than that and centred, so each side
    // stays 5 short of the bound: bound 100 and width 250 give width 190 and offset 95.
    if (compareWithTolerance(width, 2 * bound, g_DistEpsilon) >= 0) {
      width = 2 * bound - 10;
      offset = width / 2;
    }
  }
  // The outline's height is measured along the leaning wall, so its rise is shorter by the cosine.
  // A height of 2000 at a lean of 60 degrees (in radians here) rises 1000.
  const double top = outline->Box().Height() * std::cos(lean) + a;
  return GArchiBodyBuilder(true).WallBody(line.get(), offset, width, lean, a, top, a, top);
}

CBody* framedCurvedBody(CCurve2d* axis, CPolygon* outline, double a, double b, double c, const CVec2d& point,
                        double d, double e, double lean, bool keepInner) {
  CurvePtr line(arcOpeningLine(outline, c, point, d, e, axis, 0));
  if (!line) return nullptr;
  // Half the thickness as left width centres the frame on the line.
  const double T = frameThickness(b), H = T / 2;
  const double top = outline->Box().Height() * std::cos(lean) + a;
  const GArchiBodyBuilder builder(true);
  CRefPtr<CBody> outer(builder.WallBody(line.get(), H, T, lean, a, top, a, top));
  if (!outer) return nullptr;
  // A hole needs more than a 70 band at both ends, hence more than 140 in length and in height. A
  // smaller frame stays solid, as does one on a NURBS ellipse line when keepInner is set.
  const bool inner = (!keepInner || !isNurbsEllipsLine(axis)) && greater(line->ApprLength(), kShortestFrame) &&
                     greater(top - a, kShortestFrame);
  if (!inner) return outer.release();
  CurvePtr shorter(shortenedBy(*line, kFrameBand));
  if (!shorter) return outer.release();
  // Scaled like the height, so that the band keeps its width along the leaning face.
  const double band = kFrameBand * std::cos(lean);
  // The hole reaches 70 past the frame on both sides, so no face of it coincides with a frame
  // face. With T 50 the frame has 25 on each side of the line and the hole 95.
  CRefPtr<CBody> hole(builder.WallBody(shorter.get(), H + kFrameBand, T + 2 * kFrameBand, lean, a + band, top - band,
                                       a + band, top - band));
  if (!hole) return nullptr;
  return CBooleanOperate(true, true, true, true).Subtract(outer, hole, nullptr);
}

}  // namespace

// Picks one of three ways: a void along the axis (g), a frame along the axis, or without axis a
// straight extrusion across the wall. The lean l reaches the void as it is, the frame only when m
// is set, and the straight extrusion not at all.
CBody* doBuildOpeningBody(const CVec2d& point, CPolygon* outline, double a, double b, double c, CCurve2d* axis,
                          double d, double e, double, bool f, bool g, double h, double l, bool m) {
  if (!usableOutline(outline)) return nullptr;
  // A positive h wins; otherwise the depth is d in a wall and 5000 without one.
  const double depth = greater(h, 0) ? h : (axis ? d : kFreeDepth);
  if (axis && g) return archedOpening(axis, outline, a, c, point, d, e, depth, l);
  if (axis) return framedCurvedBody(axis, outline, a, b, c, point, d, e, m ? l : 0, f);
  // With b 200 and h 0, a void (g) runs 100 + 2500 to each side of point, while a frame runs only
  // 100.
  std::unique_ptr<CLine2d> line(lineAcrossWall(b, c, point, d, e, nullptr, g, depth));
  PolygonPtr section(g ? outline->Clone() : framePolygon(outline, kFrameBand));
  if (!line || !section) return nullptr;
  return bodyAlongLine(*line, section.get(), a, nullptr, point);
}

namespace {

// Testing one edge is enough, because the other edges of a rectangle are parallel or square to it.
bool axisAlignedRectangle(const CPolygon& outline) {
  if (!outline.IsRectangle(g_AngleEpsilon)) return false;
  const CCurve2d* first = outline.GetLoop(0)->GetCurve(0);
  const CVec2d v = first->EndPoint() - first->StartPoint();
  return std::fabs(v.x) <= g_DistEpsilon || std::fabs(v.y) <= g_DistEpsilon;
}

// The pane follows the curved line and leaves the 70 band free at both ends, at the bottom and at
// the top.
CBody* curvedPane(CCurve2d* axis, CPolygon* outline, double a, double c, const CVec2d& point, double d, double e) {
  CurvePtr line(arcOpeningLine(outline, c, point, d, e, axis, 0));
  if (!line) return nullptr;
  const double top = a + outline->Box().Height();
  if (!greater(axis->ApprLength(), kShortestFrame) || !greater(top - a, kShortestFrame)) return nullptr;
  CurvePtr shorter(shortenedBy(*line, kFrameBand));
  if (!shorter) return nullptr;
  return GArchiBodyBuilder(true).WallBody(shorter.get(), 2, 1, 0, a + kFrameBand, top - kFrameBand, a + kFrameBand,
                                          top - kFrameBand);
}

}  // namespace

// Only a rectangle with level and upright edges can be built as a curved wall body. Other outlines
// get a flat pane even on a curved axis, square to the wall at point.
CBody* doBuildGlassBody(const CVec2d& point, CPolygon* outline, double a, double b, double c, CCurve2d* axis,
                        double d, double e, double, bool) {
  if (!usableOutline(outline)) return nullptr;
  if (axis && axis->Type() != CCurve2d::kLine && axisAlignedRectangle(*outline))
    return curvedPane(axis, outline, a, c, point, d, e);
  // Only the middle and the direction of this line matter, as it is cut to the pane's thickness
  // next.
  std::unique_ptr<CLine2d> line(lineAcrossWall(b, c, point, d, e, axis, false, axis ? d : kFreeDepth));
  if (!line) return nullptr;
  // The pane is 2 thick, about the middle of the line.
  const double middle = line->StartT() + line->Length() / 2;
  if (!line->SetRange({middle - 1, middle + 1})) return nullptr;
  CPolygon* inner = nullptr;
  // The inset outline comes back through inner, which stays null when there is none. The returned
  // map is held only so that it gets freed.
  std::unique_ptr<COffsetCoedgeMap> map(PolygonOffsetLoop(outline, 0, inner, kFrameBand, 0, 0.0001));
  PolygonPtr pane(inner);
  if (!pane) return nullptr;
  return bodyAlongLine(*line, pane.get(), a, axis, point);
}

CBody* doBuildSolidDoorBody(const CVec2d& point, CPolygon* outline, double a, double b, double c, CCurve2d* axis,
                            double d, double e, double unused, bool flag) {
  return doBuildGlassBody(point, outline, a, b, c, axis, d, e, unused, flag);
}
