/*
 * Builds simple planar outlines as new polygons, and single line or arc curves. The rectangle,
 * ellipse and half ring functions make a loop and wrap it through polygonOf, while the circle
 * fills its polygon directly. The caller receives a raw pointer to a new object, or null or a
 * polygon without loops for some inputs, so a result has to be checked before use.
 */
#include "kora/build/Curve2dBuilder.h"
#include "kora/build/LoopBuilder.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/values/Pi.h"
#include "planar/SectionChain.h"
#include "tova/ShapeBuilders.h"

using kora::CArc2d;
using kora::CLoop;
using kora::CPolygon;
using kora::CVec2d;

namespace {

using kora::kPi;
using kora::kTwoPi;

CPolygon* polygonOf(CLoop* loop) {
  if (!loop) return nullptr;
  auto* polygon = new CPolygon;
  polygon->AddLoop(loop);
  return polygon;
}

}  // namespace

CPolygon* createRectangle(double width, double height, const CVec2d& point) {
  return polygonOf(kora::GLoopBuilder::CreateRect(width, height, point));
}

CPolygon* createRectangle(const kora::CLine2d& base, double halfWidth, double extension) {
  return polygonOf(kora::GLoopBuilder::CreateRect(&base, halfWidth, extension));
}

CPolygon* createCircle(double radius, const CVec2d& centre) {
  auto* polygon = new CPolygon;
  // The negated comparison also catches a NaN radius. The result is then an empty polygon, not
  // null.
  if (!(radius > kora::g_DistEpsilon)) return polygon;
  polygon->NewLoop()->AddCurve(new CArc2d(centre, radius, 0, kTwoPi, 1));
  return polygon;
}

CPolygon* createEllipse(const CVec2d& p, double a, double b, const CVec2d& q) {
  auto* loop = new CLoop;
  loop->AddCurve(new kora::CEllipse2d(q, p, a, b, 0, kPi));
  loop->AddCurve(new kora::CEllipse2d(q, p, a, b, kPi, kTwoPi));
  return polygonOf(loop);
}

kora::CCurve2d* createCurve(const CVec2d& p1, const CVec2d& p2, const CVec2d& p3, const double& value,
                            const int& kind) {
  // value matters only for the arc kinds and p3 only for kind 5. A kind not listed gives null.
  switch (kind) {
    case 0:
      return new kora::CLine2d(p1, p2);
    case CArc2d::ArcCCW:
    case CArc2d::ArcCW:
    case CArc2d::MajorArcCCW:
    case CArc2d::MajorArcCW:
      return kora::GCurve2dBuilder::CreateCurve(p1, p2, value, static_cast<CArc2d::ArcType>(kind),
                                                kora::g_DistEpsilon, kora::g_AngleEpsilon);
    case 5:
      return kora::GCurve2dBuilder::CreateCurve(p1, p2, p3, kora::g_DistEpsilon, kora::g_AngleEpsilon);
    default:
      return nullptr;
  }
}

CPolygon* createHarfRingPoly(double outer, double inner) {
  const CVec2d origin(0, 0);
  auto* loop = new CLoop;
  // The sign of each radius picks the half. Outer 5 and inner 3 run from (5, 0) over the top to
  // (-5, 0), along a line to (-3, 0) and back over the top to (3, 0); -5 and -3 trace the lower
  // half.
  auto* first = outer > 0 ? new CArc2d(origin, outer, 0, kPi, 1) : new CArc2d(origin, -outer, kPi, 0, 1);
  auto* second = inner > 0 ? new CArc2d(origin, inner, kPi, 0, -1) : new CArc2d(origin, -inner, 0, kPi, -1);
  loop->AddCurve(first);
  tova::detail::addLine(*loop, first->EndPoint(), second->StartPoint());
  loop->AddCurve(second);
  loop->MakeClosed();
  if (loop->ClockSign() == -1) loop->Reverse();
  return polygonOf(loop);
}
