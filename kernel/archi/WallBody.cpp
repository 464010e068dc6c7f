#include <algorithm>
#include <cmath>
#include <memory>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/archi/detail/Checks.h"
#include "kora/archi/occ/RuledSolid.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/occ/BodyAccess.h"
#include "kora/body/occ/Guard.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

namespace kora {
namespace {

constexpr double kMaxLean = 89 * kPi / 180;

// The axis in space: its point and left normal at a fraction of its range.
struct CAxisPlacement {
  const CCurve2d& axis;
  double t0, t1;

  double Param(double u) const { return t0 + (t1 - t0) * u; }
  CVec2d Point(double u) const { return axis.GetPoint(Param(u)); }
  CVec2d Left(double u) const { return axis.GetFirstDer(Param(u)).Normalized().Perp(); }
};

// Offsets a curve may take without its side folding over: at every sample
// the offset stays short of the centre of curvature.
bool OffsetStaysOpen(const CAxisPlacement& axis, double lowest, double highest, int intervals) {
  for (int i = 0; i <= intervals; ++i) {
    const double k = axis.axis.GetCurvature(axis.Param(static_cast<double>(i) / intervals));
    const double worst = k > 0 ? highest : lowest;
    if (!(1 - k * worst > 1e-9)) return false;
  }
  return true;
}

// The plan band of an upright wall of constant height: the axis's offsets
// to leftWidth and leftWidth − thickness joined by square ends, or, round a
// closed axis, the ring between them.
CPolygon* PlanBand(const CCurve2d& axis, double leftWidth, double thickness) {
  CRefPtr<CCurve2d> outer(axis.Clone()), inner(axis.Clone());
  if (!outer->Offset(leftWidth) || !inner->Offset(leftWidth - thickness)) return nullptr;
  auto* polygon = new CPolygon();
  if (axis.IsClosed()) {
    const bool outerIsLarger = std::fabs(outer->AreaTerm()) > std::fabs(inner->AreaTerm());
    CLoop* rim = polygon->NewLoop();
    rim->AddCurve((outerIsLarger ? outer : inner)->Clone());
    if (rim->ClockSign() < 0) rim->Reverse();
    CLoop* hole = polygon->NewLoop();
    hole->AddCurve((outerIsLarger ? inner : outer)->Clone());
    if (hole->ClockSign() > 0) hole->Reverse();
    return polygon;
  }
  outer->Reverse();
  CLoop* loop = polygon->NewLoop();
  loop->AddCurve(inner->Clone());
  loop->AddCurve(new CLine2d(inner->EndPoint(), outer->StartPoint()));
  loop->AddCurve(outer->Clone());
  loop->AddCurve(new CLine2d(outer->EndPoint(), inner->StartPoint()));
  return polygon;
}

}  // namespace

CBody* GArchiBodyBuilder::WallBody(const CCurve2d* axis, double leftWidth, double thickness, double leanAngle,
                                   double startBottom, double startTop, double endBottom, double endTop) const {
  const char* const name = "GArchiBodyBuilder::WallBody";
  if (!axis || !axis->IsValid() || !(axis->Length() > g_DistEpsilon))
    return Failed(name, "axis missing, invalid or of no length", nullptr);
  if (!AllFinite({leftWidth, thickness, leanAngle, startBottom, startTop, endBottom, endTop}))
    return Failed(name, "a size not finite or huge", nullptr);
  if (!Positive(thickness) || !Positive(startTop - startBottom) || !Positive(endTop - endBottom) ||
      !(std::fabs(leanAngle) < kMaxLean))
    return Failed(name, "thickness or a height not positive, or the lean too steep", nullptr);
  const bool upright = std::fabs(leanAngle) <= g_AngleEpsilon;
  const bool level = std::fabs(startBottom - endBottom) <= g_DistEpsilon && std::fabs(startTop - endTop) <= g_DistEpsilon;
  // Round a closed axis the ends meet: differing heights there would leave
  // a step whose two faces overlap.
  if (axis->IsClosed() && !level) return Failed(name, "a closed axis with heights that differ", nullptr);
  const int kind = axis->Type();
  if (upright && level && (kind == CCurve2d::kLine || kind == CCurve2d::kArc)) {
    return Guarded(name, [&]() -> CBody* {
      std::unique_ptr<CPolygon> band(PlanBand(*axis, leftWidth, thickness));
      if (!band) return Failed(name, "an offset of the axis collapses", nullptr);
      CCoord3d frame;
      frame.O = CVec3d(0, 0, startBottom);
      CBody* body = GBodyBuilder(m_check, true).ExtrudeBody(frame, band.get(), CVec3d(0, 0, 1),
                                                            startTop - startBottom, nullptr);
      return Finished(name, body);
    });
  }

  const double lean = std::tan(leanAngle);
  const CAxisPlacement placement{*axis, axis->StartT(), axis->EndT()};
  const bool straight = kind == CCurve2d::kLine;
  int intervals = 256;
  if (kind == CCurve2d::kArc)
    intervals = std::clamp(static_cast<int>(std::ceil(static_cast<const CArc2d*>(axis)->SweepAngle() / 0.025)), 16, 512);
  const double inner = leftWidth - thickness;
  const double highest = std::max(startTop, endTop), lowest = std::min(startBottom, endBottom);
  const double shifts[2] = {lean * lowest, lean * highest};
  if (!straight && !OffsetStaysOpen(placement, inner + std::min(shifts[0], shifts[1]),
                                    leftWidth + std::max(shifts[0], shifts[1]), intervals))
    return Failed(name, "an offset of the axis crosses itself", nullptr);

  // Each long edge: the axis offset by d, plus the lean's shift, at a height
  // running linearly from z0 to z1.
  auto edgePoint = [&](double d, double z0, double z1) {
    return [&placement, d, z0, z1, lean](double u) {
      const double z = z0 + (z1 - z0) * u;
      const CVec2d p = placement.Point(u) + placement.Left(u) * (d + z * lean);
      return CVec3d(p.x, p.y, z);
    };
  };
  const auto outerBottom = edgePoint(leftWidth, startBottom, endBottom);
  const auto outerTop = edgePoint(leftWidth, startTop, endTop);
  const auto innerBottom = edgePoint(inner, startBottom, endBottom);
  const auto innerTop = edgePoint(inner, startTop, endTop);
  const TopoDS_Shape shape = Guarded(name, [&] {
    const Handle(Geom_Curve) ob = SampledCurve(outerBottom, straight, intervals);
    const Handle(Geom_Curve) ot = SampledCurve(outerTop, straight, intervals);
    const Handle(Geom_Curve) ib = SampledCurve(innerBottom, straight, intervals);
    const Handle(Geom_Curve) it = SampledCurve(innerTop, straight, intervals);
    std::vector<TopoDS_Face> faces = {RuledFace(ob, ot), RuledFace(ib, it), RuledFace(ob, ib), RuledFace(ot, it)};
    // Round a closed axis the wall is a ring without ends.
    if (!axis->IsClosed())
      for (double u : {0.0, 1.0})
        faces.push_back(PlanarPolygonFace({outerBottom(u), innerBottom(u), innerTop(u), outerTop(u)}));
    return SewnSolid(faces);
  });
  return Finished(name, NewBrepBody(shape));
}

}  // namespace kora
