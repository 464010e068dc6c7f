#include <algorithm>
#include <cmath>
#include <memory>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/archi/detail/Checks.h"
#include "kora/core/detail/ReportError.h"
#include "kora/archi/detail/UniteAll.h"
#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/build/LoopBuilder.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Pi.h"

namespace kora {
namespace {

constexpr int kMaxSteps = 1000;

// The rectangle [x0, x1] × [y0, y1] of a spiral's section plane.
std::unique_ptr<CPolygon> Rectangle(double x0, double x1, double y0, double y1) {
  CLoop* loop = GLoopBuilder::CreateRect(x1 - x0, y1 - y0, CVec2d((x0 + x1) / 2, (y0 + y1) / 2));
  if (!loop) return nullptr;
  auto polygon = std::make_unique<CPolygon>();
  polygon->AddLoop(loop);
  return polygon;
}

struct CSpiralLaw {
  CVec2d centre;
  double r0, r1, sweep, sign;

  double Radius(double angle) const { return r0 + (r1 - r0) * angle / sweep; }
  // The frame a spiral piece starts in: its x axis along the ray at angle.
  CCoord3d FrameAt(double angle, double z) const {
    const double a = sign * angle;
    CCoord3d frame;
    frame.O = CVec3d(centre.x, centre.y, z);
    frame.X = CVec3d(std::cos(a), std::sin(a), 0);
    frame.Y = CVec3d(-std::sin(a), std::cos(a), 0);
    return frame;
  }
};

// The plan of the flight between two angles: the ring sector from the
// inner radius out by width, counter-clockwise.
std::unique_ptr<CPolygon> Sector(const CSpiralLaw& law, double from, double to, double width) {
  double a0 = law.sign * from, a1 = law.sign * to;
  if (a1 < a0) std::swap(a0, a1);
  const double inner = law.r0, outer = law.r0 + width;
  auto polygon = std::make_unique<CPolygon>();
  CLoop* loop = polygon->NewLoop();
  auto* rim = new CArc2d(law.centre, outer, a0, a1, 1);
  auto* well = new CArc2d(law.centre, inner, a1, a0, -1);
  loop->AddCurve(new CLine2d(well->EndPoint(), rim->StartPoint()));
  loop->AddCurve(rim);
  loop->AddCurve(new CLine2d(rim->EndPoint(), well->StartPoint()));
  loop->AddCurve(well);
  return polygon;
}

}  // namespace

CBody* GArchiBodyBuilder::SpiralFlight(const CVec2d& centre, double width, double thickness, double startRadius,
                                       double endRadius, double sweepAngle, double bottom, double top, bool clockwise,
                                       int stepCount, bool withWaist, bool stepped) const {
  const char* const name = "GArchiBodyBuilder::SpiralFlight";
  if (!AllFinite({centre.x, centre.y, width, thickness, startRadius, endRadius, sweepAngle, bottom, top}))
    return Failed(name, "a size not finite or huge", nullptr);
  if (!Positive(width) || !Positive(startRadius) || !Positive(endRadius) || !(sweepAngle > g_AngleEpsilon) ||
      !(sweepAngle < kTwoPi) || !Positive(top - bottom))
    return Failed(name, "width, a radius or the rise not positive, or the sweep not within a turn", nullptr);
  if (stepped && (stepCount < 1 || stepCount > kMaxSteps)) return Failed(name, "step count out of range", nullptr);
  const double height = top - bottom;
  const CSpiralLaw law{centre, startRadius, endRadius, sweepAngle, clockwise ? -1.0 : 1.0};
  const GBodyBuilder builder(true, true);
  const bool waisted = withWaist && Positive(thickness);

  if (!stepped) {
    // A ramp: the slab under the rising top, cut off at the bottom.
    const double depth = waisted ? std::min(thickness, height + 1) : height + 1;
    std::unique_ptr<CPolygon> section = Rectangle(0, width, -depth, 0);
    if (!section) return nullptr;
    CRefPtr<CBody> ramp(builder.SpiralBody(section.get(), law.FrameAt(0, bottom), startRadius, endRadius, sweepAngle,
                                           height, clockwise, nullptr));
    if (!ramp) return nullptr;
    return Finished(name, builder.SplitPositiveBody(ramp.get(), CVec3d(0, 0, bottom), CVec3d(0, 0, 1)));
  }

  const double rise = height / stepCount, step = sweepAngle / stepCount;
  const bool round = std::fabs(endRadius - startRadius) <= g_DistEpsilon;
  std::vector<CRefPtr<CBody>> steps;
  for (int k = 0; k < stepCount; ++k) {
    CRefPtr<CBody> block;
    if (round) {
      // Round the same radius all the way a step is an exact prism of its plan.
      std::unique_ptr<CPolygon> plan = Sector(law, k * step, (k + 1) * step, width);
      CCoord3d frame;
      frame.O = CVec3d(0, 0, bottom);
      block = builder.ExtrudeBody(frame, plan.get(), CVec3d(0, 0, 1), (k + 1) * rise, nullptr);
    } else {
      std::unique_ptr<CPolygon> section = Rectangle(0, width, 0, (k + 1) * rise);
      if (!section) return nullptr;
      block = builder.SpiralBody(section.get(), law.FrameAt(k * step, bottom), law.Radius(k * step),
                                 law.Radius((k + 1) * step), step, 0, clockwise, nullptr);
    }
    if (!block) return nullptr;
    steps.push_back(block);
  }
  CRefPtr<CBody> flight = UniteAll(steps);
  if (!flight || !waisted || thickness >= height) return Finished(name, flight.release());

  // The waist: everything below the soffit, thickness under the pitch line
  // through the steps' inner corners, is cut away. The cutter reaches past
  // the flight's ends and sides so that no face of it lies on the flight's.
  double past = std::min(0.05, (kTwoPi - sweepAngle) / 4);
  if (!(std::min(law.Radius(-past), law.Radius(sweepAngle + past)) > 2 * g_DistEpsilon)) past = 0;
  const double r0 = law.Radius(-past), r1 = law.Radius(sweepAngle + past);
  const double margin = std::min(width, std::min(r0, r1) / 2);
  std::unique_ptr<CPolygon> below = Rectangle(-margin, width + margin, -(thickness + height + rise + 1), -thickness);
  if (!below) return nullptr;
  const double pitch = height / sweepAngle;
  CRefPtr<CBody> cutter(builder.SpiralBody(below.get(), law.FrameAt(-past, bottom - pitch * past), r0, r1,
                                           sweepAngle + 2 * past, pitch * (sweepAngle + 2 * past), clockwise, nullptr));
  if (!cutter) return nullptr;
  return Finished(name, CBooleanOperate(true, true, true, true).Subtract(flight.get(), cutter.get(), nullptr));
}

}  // namespace kora
