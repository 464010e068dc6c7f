// The plan lines of openings: along the wall under the opening, and across
// the wall where its body is extruded.
#include <cmath>
#include <memory>

#include "kora/build/Curve2dBuilder.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/offset/Offset.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "solids/OpeningSupport.h"
#include "tova/Curve2dFunc.h"
#include "tova/Offset2d.h"
#include "tova/OpeningBodies.h"

using namespace kora;

double aboveFloorHeight(double height) { return height; }

// The line lies along world x with point in its middle. A null outline gives a line of no length,
// not null; the caller owns the result.
CLine2d* getOpeningLine(CPolygon* outline, const CVec2d& point) {
  const double w = outline ? outline->Box().Width() : 0;
  return new CLine2d(point - CVec2d(w / 2, 0), point + CVec2d(w / 2, 0));
}

// The axis is first moved sideways by c - b / 2 - a, then cut to the outline's width around the
// place nearest point. With b 200, c 150 and a 0 it moves by 50.
CCurve2d* arcOpeningLine(CPolygon* outline, double a, const CVec2d& point, double b, double c, CCurve2d* axis,
                         double) {
  if (!axis || !outline) return nullptr;
  std::unique_ptr<CCurve2d> offset(Curve2dOffsetWithoutSelfIntersect(axis, c - b / 2 - a));
  if (!offset) return nullptr;
  // Found before the curve is extended, so the middle of the opening stays on the wall's own
  // stretch. The extension only gives the half widths room past the wall's ends.
  const double t = TovaCurve2dFunc::getNearestT(offset.get(), point, false);
  const int type = offset->Type();
  if (type == CCurve2d::kLine || type == CCurve2d::kArc || type == CCurve2d::kEllipse) offset->DoubleExtend();
  const double w = outline->Box().Width();
  // A full circle shorter than the opening cannot hold it: radius 100 gives about 628, so a width
  // of 700 is refused.
  if (type == CCurve2d::kArc && kTwoPi * static_cast<const CArc2d*>(offset.get())->Radius() + g_DistEpsilon < w)
    return nullptr;
  return GCurve2dBuilder::CutCurve(offset.get(), t, w / 2, w / 2);
}

namespace tova::detail {

CVec2d wallTangent(const CCurve2d* axis, const CVec2d& point) {
  if (!axis) return {1, 0};
  return axis->GetFirstDer(axis->GetNearestT(point)).Normalized();
}

CLine2d* lineAcrossWall(double thickness, double q, const CVec2d& point, double c, double d, const CCurve2d* axis,
                        bool through, double depth) {
  const double T = thickness == 0 ? 2 : thickness, H = T / 2;
  if (!axis) {
    // Without an axis the wall is taken to run along x, so the line crosses it along y.
    const double k = through ? H + depth / 2 : H;
    return new CLine2d(point - CVec2d(0, k), point + CVec2d(0, k));
  }
  const CVec2d n = wallTangent(axis, point).Perp();
  std::unique_ptr<CCurve2d> side;
  if (isNurbsEllipsLine(axis)) {
    side.reset(offsetNurbsEllipsLine(axis, d - c / 2));
  } else {
    // Offset changes the curve it is called on, so it works on a copy and the caller's axis keeps
    // its place.
    side.reset(axis->Clone());
    if (!side->Offset(d - c / 2)) side.reset();
  }
  if (!side) return nullptr;
  const CVec2d foot = side->GetPoint(side->GetNearestT(point));
  // Both distances count from foot along the normal. Thickness 200 and q 30 give -130 to 70, which
  // is the full thickness shifted by q.
  const double s = through ? -2 * depth : H - q - T;
  const double e = through ? 2 * depth : H - q;
  return new CLine2d(foot + n * s, foot + n * e);
}

CCurve2d* shortenedBy(const CCurve2d& curve, double length) {
  std::unique_ptr<CCurve2d> copy(curve.Clone());
  const double total = curve.Length();
  // At least some length must remain: a curve of 140 less 70 at each end gives null. The negated
  // comparison also refuses a length that is not a number.
  if (!(total > 2 * length) || !copy->SetRange({curve.ParamAtLength(length), curve.ParamAtLength(total - length)}))
    return nullptr;
  return copy.release();
}

}  // namespace tova::detail
