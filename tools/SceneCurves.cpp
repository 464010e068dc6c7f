/*
 * Turns JSON descriptions of curves into kernel curves and joins them into a closed polygon.
 * ReadOutline has ReadCurve read each item, checks that the ends meet, settles the direction and
 * then tests the finished polygon. ReadCurve makes lines and arcs itself and leaves ellipses to
 * ReadEllipse. A broken rule ends in Fail, which throws, so the code after a check can rely on it.
 */
#include "SceneCurves.h"

#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"

namespace tova_cli {
namespace {

// An arc of an ellipse, counter-clockwise from the eccentric angle "from"
// to "to" (degrees; 0 and 360 by default, the whole ellipse), its first
// radius along the direction "rotation" degrees from x.
kora::CRefPtr<kora::CCurve2d> ReadEllipse(const CSceneField& field) {
  field.OnlyKeys({"centre", "radii", "rotation", "from", "to"});
  const kora::CVec2d centre = field.Member("centre").Point();
  const CSceneField radiiField = field.Member("radii");
  const std::vector<CSceneField> radii = radiiField.Items();
  if (radii.size() != 2) radiiField.Fail("[first radius, second radius]");
  const double r1 = radii[0].PositiveLength(), r2 = radii[1].PositiveLength();
  const double rotation = field.Has("rotation") ? ReadDegrees(field.Member("rotation")) : 0;
  const double from = field.Has("from") ? ReadDegrees(field.Member("from")) : 0;
  const double to = field.Has("to") ? ReadDegrees(field.Member("to")) : kora::kTwoPi;
  // Both angles are in radians here, so the span times the smaller radius is a lower estimate of
  // the arc's length: 0 to 90 degrees with radii 1000 and 500 gives about 785. Equal angles give 0
  // and are refused.
  if (!(std::fabs(to - from) * std::min(r1, r2) > kora::g_DistEpsilon))
    field.Member(field.Has("to") ? "to" : "from").Fail("an end angle apart from the start angle");
  return kora::CRefPtr<kora::CCurve2d>(
      new kora::CEllipse2d(centre, kora::CVec2d(std::cos(rotation), std::sin(rotation)), r1, r2, from, to));
}

}  // namespace

double ReadDegrees(const CSceneField& field) {
  const double degrees = field.Number();
  if (!(std::fabs(degrees) <= 3600)) field.Fail("an angle within ±3600 degrees");
  return degrees * kora::kPi / 180;
}

kora::CRefPtr<kora::CCurve2d> ReadCurve(const CSceneField& field, ECurveKinds kinds) {
  std::string kind;
  const CSceneField value = kinds == ECurveKinds::kWithEllipses ? field.OneOf({"line", "arc", "ellipse"}, kind)
                                                                 : field.OneOf({"line", "arc"}, kind);
  // An ellipse is an object with named fields, so it must leave before Items, which accepts arrays
  // only.
  if (kind == "ellipse") return ReadEllipse(value);
  std::vector<kora::CVec2d> p;
  for (const CSceneField& item : value.Items()) p.push_back(item.Point());
  if (kind == "line") {
    if (p.size() != 2 || p[0].Distance(p[1]) <= kora::g_DistEpsilon) value.Fail("two distinct points [start, end]");
    return kora::CRefPtr<kora::CCurve2d>(new kora::CLine2d(p[0], p[1]));
  }
  // The cross product is the first chord's length times the distance of the end point from that
  // chord's line, so the test below compares that distance with the tolerance. For (0,0), (10,0),
  // (10,5) it is 50, over a length of 10: distance 5. Coinciding first points give 0 and fail. The
  // size check keeps p[2] from being read when there are fewer points.
  const double turn = p.size() == 3 ? (p[1] - p[0]).Cross(p[2] - p[1]) : 0;
  if (p.size() != 3 || !(std::fabs(turn) > kora::g_DistEpsilon * (p[1] - p[0]).Length()))
    value.Fail("three points [start, through, end] not on one line");
  return kora::CRefPtr<kora::CCurve2d>(new kora::CArc2d(p[0], p[1], p[2]));
}

kora::CRefPtr<kora::CPolygon> ReadOutline(const CSceneField& field, ECurveKinds kinds, EOutlineTurn turn) {
  const std::vector<CSceneField> items = field.Items();
  if (items.empty()) field.Fail("an outline of at least one curve");
  kora::CRefPtr<kora::CLoop> loop(new kora::CLoop);
  for (std::size_t i = 0; i < items.size(); ++i) {
    kora::CRefPtr<kora::CCurve2d> curve = ReadCurve(items[i], kinds);
    if (i > 0 && curve->StartPoint().Distance(loop->EndPoint()) > kora::g_DistEpsilon)
      items[i].Fail("a curve starting where the one before it ends");
    loop->AddCurve(curve.get(), true);
  }
  // A single whole ellipse passes, as it ends where it starts; a single line cannot.
  if (loop->EndPoint().Distance(loop->StartPoint()) > kora::g_DistEpsilon)
    items.back().Fail("a closed outline: its last curve ending where the first starts");
  // A negative area means clockwise. Reversing also changes the order of the curves, so it is
  // refused where the caller matches values to curves by position.
  if (loop->Area() < 0) {
    if (turn == EOutlineTurn::kCounterClockwise)
      field.Fail("an outline running counter-clockwise (its values follow it curve by curve)");
    loop->Reverse();
  }
  kora::CRefPtr<kora::CPolygon> polygon(new kora::CPolygon);
  polygon->AddLoop(loop.get(), true);
  if (!polygon->IsValid()) field.Fail("an outline that does not cross or touch itself and encloses an area");
  return polygon;
}

}  // namespace tova_cli
