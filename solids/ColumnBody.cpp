// Columns whose section changes from bottom to top.
#include <cmath>
#include <memory>

#include "foundation/Compare.h"
#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/PolygonProjection.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/values/Tolerance.h"
#include "solids/FrameAxes.h"
#include "tova/ElementBodies.h"
#include "tova/ShapeBuilders.h"

using namespace kora;
using tova::detail::horizontalFrame;
using tova::detail::isHorizontalAxis;
using tova::detail::isSamePoint;
using tova::detail::isVerticalAxis;

namespace {

using PolygonPtr = std::unique_ptr<CPolygon>;

// Compares loop counts, curve counts and start points pairwise in drawing order, so the same
// outline begun at another corner counts as different.
bool sameSections(const CPolygon& a, const CPolygon& b) {
  if (a.LoopCount() != b.LoopCount()) return false;
  for (int i = 0; i < a.LoopCount(); ++i) {
    const CLoop* la = a.GetLoop(i);
    const CLoop* lb = b.GetLoop(i);
    if (la->CoedgeCount() != lb->CoedgeCount()) return false;
    for (int j = 0; j < la->CoedgeCount(); ++j)
      if (!isSamePoint(la->GetCurve(j)->StartPoint(), lb->GetCurve(j)->StartPoint(), g_DistEpsilon)) return false;
  }
  return true;
}

const CCurve2d* firstCurve(const CPolygon& p) {
  const CLoop* loop = p.GetLoop(0);
  return loop && loop->CoedgeCount() > 0 ? loop->GetCurve(0) : nullptr;
}

// Returns false with out untouched when the first loop has fewer than four curves; curves past the
// fourth are not read.
bool corners(const CPolygon& p, CVec2d out[4]) {
  const CLoop* loop = p.GetLoop(0);
  if (!loop || loop->CoedgeCount() < 4) return false;
  for (int i = 0; i < 4; ++i) out[i] = loop->GetCurve(i)->StartPoint();
  return true;
}

// The frame moved to a plan point of its own and turned to a plan direction.
CCoord3d placedAt(const CCoord3d& frame, const CVec2d& point, const CVec2d& xDir) {
  CCoord3d placed = frame;
  placed.O = frame.PointToWorld(CVec3d(point.x, point.y, 0));
  placed.X = frame.VectorToWorld(CVec3d(xDir.x, xDir.y, 0));
  // Z cross X keeps the frame right-handed. Nothing is normalised here, so xDir must have unit
  // length for the axes to stay orthonormal.
  placed.Y = frame.Z.Cross(placed.X);
  return placed;
}

// The variant columns about their own centre: a circle or an ellipse drawn
// away from the insertion point stands where it was drawn.
CBody* curvedColumn(const GArchiBodyBuilder& builder, const CCoord3d& frame, const CPolygon& bottom,
                    const CPolygon& top, double height) {
  const CCurve2d* b = firstCurve(bottom);
  const CCurve2d* t = firstCurve(top);
  if (!b || !t || b->Type() != t->Type()) return nullptr;
  if (b->Type() == CCurve2d::kArc) {
    const auto* bc = static_cast<const CArc2d*>(b);
    const auto* tc = static_cast<const CArc2d*>(t);
    return builder.VariantCircleColumn(placedAt(frame, bc->Center(), CVec2d(1, 0)), bc->Radius(), tc->Radius(),
                                       height);
  }
  if (b->Type() != CCurve2d::kEllipse) return nullptr;
  const auto* be = static_cast<const CEllipse2d*>(b);
  const auto* te = static_cast<const CEllipse2d*>(t);
  // The top's radii read along the bottom's axes.
  const bool turned = std::fabs(be->Axis().Dot(te->Axis())) < std::sqrt(0.5);
  // Axes more than 45° apart swap the top's radii. With axes (1,0) and (0,1) the dot product is 0,
  // so top radii 300 and 200 become 200 along and 300 across.
  const double topAlong = turned ? te->Radius2() : te->Radius1();
  const double topAcross = turned ? te->Radius1() : te->Radius2();
  return builder.VariantEllipseColumn(placedAt(frame, be->Center(), be->Axis()), be->Radius1(), be->Radius2(),
                                      topAlong, topAcross, height);
}

CBody* variantColumn(const CCoord3d& frame, CPolygon& bottom, CPolygon& top, double height) {
  const GArchiBodyBuilder builder(true);
  // The bottom alone picks the builder; the top must then fit it, by having four curves here or
  // the same curve type in curvedColumn, or the result is null.
  if (bottom.IsRectangle(g_AngleEpsilon)) {
    CVec2d b[4], t[4];
    if (!corners(bottom, b) || !corners(top, t)) return nullptr;
    return builder.VariantRectangleColunm(frame, b, t, height);
  }
  if (bottom.IsCircle() || bottom.IsEllipse()) return curvedColumn(builder, frame, bottom, top, height);
  const CLoop* b = bottom.GetLoop(0);
  const CLoop* t = top.GetLoop(0);
  if (!b || !t || b->CoedgeCount() != t->CoedgeCount()) return nullptr;
  CCoord3d topFrame = frame;
  topFrame.O = frame.O + frame.Z * height;
  return GBodyBuilder(true, true).FilletBody(frame, &bottom, topFrame, &top);
}

}  // namespace

CBody* CreateColumnBody(CPolygon* bottom, CPolygon* top, const CVec2d& insertPoint, const CVec2d& offset,
                        double angle, bool mirror, const CCoord3d& frame, double height, bool vertical) {
  // The negated comparison also rejects NaN, and isfinite rejects infinity. A negative height
  // passes.
  if (!bottom || !(std::fabs(height) > g_DistEpsilon) || !std::isfinite(height)) return nullptr;
  const CVec2d origin(0, 0);
  PolygonPtr b(TransPolygon(bottom, insertPoint, origin, angle, mirror));
  PolygonPtr t(top ? TransPolygon(top, insertPoint, origin, angle, mirror) : nullptr);
  if (!b || (top && !t)) return nullptr;

  CCoord3d working = frame;
  working.O = frame.PointToWorld(CVec3d(offset.x, offset.y, 0));
  double rise = height;
  // A horizontal axis has no vertical component, so rise would come out as 0; such a column is
  // built in its own frame instead.
  if (vertical && isHorizontalAxis(frame.Z)) vertical = false;
  if (vertical && !isVerticalAxis(frame.Z)) {
    const CCoord3d level = horizontalFrame(working.O);
    // The projection reads the old polygon before reset deletes it, so b can be both source and
    // target.
    b.reset(OrientProjectPolygon(working, b.get(), level, frame.Z));
    if (t) t.reset(OrientProjectPolygon(working, t.get(), level, frame.Z));
    if (!b || (top && !t)) return nullptr;
    working = level;
    // The level frame measures height vertically: with frame.Z (0.6, 0, 0.8) and height 3000, rise
    // is 2400. The plain extrusion below still runs the full 3000 along frame.Z and ends at the
    // same level.
    rise = height * frame.Z.z;
  }

  // Without a top, or with equal sections, one extrusion is enough. It takes frame.Z rather than
  // working.Z, which makes an inclined column lean over its level base.
  if (!t || sameSections(*b, *t))
    return GBodyBuilder(true, true).ExtrudeBody(working, b.get(), frame.Z, height, nullptr);
  if (vertical) return variantColumn(working, *b, *t, rise);
  // Here rise still equals height, because it changes only where vertical stays true. The body is
  // built in a default frame, then moved into place.
  CBody* body = variantColumn(CCoord3d(), *b, *t, rise);
  // No smart pointer holds body, so a failed transform must free it before returning.
  if (body && !body->Transform(working.LocalToWorld())) {
    Free(body);
    return nullptr;
  }
  return body;
}
