/*
 * Builds a straight flight of steps, with an optional landing at the top, over a plan whose foot
 * and head are parallel but whose sides may slant. A stepped side profile is extruded along the
 * foot, wider than the plan, and intersected with a prism of the plan. The profile thus shapes
 * treads, risers and soffit, while the plan cuts the ends and sides. The arguments are checked
 * first, since the later steps divide by the step count and rely on the order of the plan's lines.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/archi/detail/Checks.h"
#include "kora/core/detail/ReportError.h"
#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/Plane.h"
#include "kora/topology/Polygon.h"

namespace kora {
namespace {

const char* const kNotTrapezoid = "the plan is not one counter-clockwise loop of four lines";

constexpr int kMaxSteps = 1000;

// The flight's side view: s along the climb from the foot line, z up from
// the base; prolonged by `past` beyond foot and head so that the plan's
// prism, not this profile, makes the end faces.
std::vector<CVec2d> SideProfile(int steps, double going, double rise, double run, double waist, double past) {
  const double height = rise * steps, flightRun = going * steps;
  std::vector<CVec2d> points = {{-past, 0}};
  // A waist of zero or less, or one as deep as the flight is high, gives a flight solid down to
  // the base.
  if (waist > 0 && waist < height) {
    // The waist is measured vertically, and the soffit keeps the slope rise / going. With 3 steps,
    // going 0.3, rise 0.2 and waist 0.15 it leaves the base at s = 0.225 and reaches (0.9, 0.45),
    // then runs level under the landing.
    const double soffitStart = waist * going / rise;  // where the soffit leaves the base
    if (soffitStart > g_DistEpsilon) points.emplace_back(soffitStart, 0);
    points.emplace_back(flightRun, height - waist);
    points.emplace_back(run + past, height - waist);
  } else {
    points.emplace_back(run + past, 0);
  }
  points.emplace_back(run + past, height);
  // The treads are traced from the top down to close the loop. The lowest one runs back to -past,
  // so the first riser is cut by the plan's foot.
  for (int k = steps - 1; k >= 0; --k) {
    const double s = k == 0 ? -past : k * going;
    points.emplace_back(s, (k + 1) * rise);
    if (k > 0) points.emplace_back(s, k * rise);
  }
  return points;
}

}  // namespace

CBody* GArchiBodyBuilder::TrapezoidFlight(const CPolygon* plan, const CPlane& base, double stepCount, double thickness,
                                          double height, double landing, bool withWaist, bool reversed) const {
  const char* const name = "GArchiBodyBuilder::TrapezoidFlight";
  if (!plan || !base.IsValid()) return Failed(name, "plan missing or base plane invalid", nullptr);
  if (!AllFinite({stepCount, thickness, height, landing})) return Failed(name, "a size not finite or huge", nullptr);
  // The cast drops any fraction, so 3.9 gives 3 steps. It must follow the finite check, as
  // converting a NaN or a huge value to int is undefined.
  const int steps = static_cast<int>(stepCount);
  if (steps < 1 || steps > kMaxSteps || !Positive(height) || landing < 0)
    return Failed(name, "step count out of range, height not positive or landing negative", nullptr);
  const unsigned checks = m_check ? CPolygon::kStandardChecks : CPolygon::kCheckClosed | CPolygon::kCheckConnected;
  if (plan->LoopCount() != 1 || !plan->IsOnlyLines() || !plan->IsValid(checks))
    return Failed(name, kNotTrapezoid, nullptr);
  const CLoop& loop = *plan->GetLoop(0);
  if (loop.CoedgeCount() != 4 || loop.ClockSign() <= 0) return Failed(name, kNotTrapezoid, nullptr);
  const auto* foot = static_cast<const CLine2d*>(loop.GetCurve(reversed ? 2 : 0));
  const auto* head = static_cast<const CLine2d*>(loop.GetCurve(reversed ? 0 : 2));
  // Opposite sides of a counter-clockwise loop run opposite ways, hence the negative dot product.
  if (std::fabs(foot->Dir().Cross(head->Dir())) > std::sin(g_AngleEpsilon) || foot->Dir().Dot(head->Dir()) > 0)
    return Failed(name, "foot and head of the plan are not parallel", nullptr);
  // The climb runs square to the foot, into the plan (on the foot's left).
  const CVec2d climb = foot->Dir().Perp();
  const double run = (head->StartPoint() - foot->StartPoint()).Dot(climb);
  // The landing takes its length off the run before the steps share the rest: run 1.2 with landing
  // 0.3 leaves 3 steps a going of 0.3.
  const double going = (run - landing) / steps;
  if (!Positive(going)) return Failed(name, "no going left for the steps beside the landing", nullptr);

  CCoord3d plane = base.Frame();
  auto toSpace = [&plane](const CVec2d& v) { return plane.X * v.x + plane.Y * v.y; };
  double lo = 0, hi = 0;
  for (int i = 0; i < 4; ++i) {
    // Slanted sides can reach beyond either end of the foot, so the extrusion must span the extent
    // of all four corners.
    const double along = (loop.GetCurve(i)->StartPoint() - foot->StartPoint()).Dot(foot->Dir());
    lo = std::min(lo, along);
    hi = std::max(hi, along);
  }
  const double past = going / 4 + 1;
  CCoord3d side;
  side.O = plane.O + toSpace(foot->StartPoint() + foot->Dir() * (lo - past));
  side.X = toSpace(climb);
  side.Y = plane.Z;
  // Climb cross up is the foot's own direction, so the extrusion below runs along this frame's Z.
  side.Z = side.X.Cross(side.Y);
  const double waist = withWaist ? thickness : 0;
  auto profile = std::make_unique<CPolygon>();
  profile->AddLoop(new CLoop(SideProfile(steps, going, height / steps, run, waist, past), true));
  if (profile->GetLoop(0)->ClockSign() < 0) profile->GetLoop(0)->Reverse();

  const GBodyBuilder builder(true, true);
  CRefPtr<CBody> massive(builder.ExtrudeBody(side, profile.get(), toSpace(foot->Dir()), hi - lo + 2 * past, nullptr));
  CCoord3d under = plane;
  // The prism starts 1 below the base and ends 1 above the top, so its caps never coincide with
  // the profile's faces.
  under.O = plane.O - plane.Z;
  std::unique_ptr<CPolygon> footprint(plan->Clone());
  CRefPtr<CBody> prism(builder.ExtrudeBody(under, footprint.get(), plane.Z, height + 2, nullptr));
  if (!massive || !prism) return nullptr;
  return Finished(name, CBooleanOperate(true, true, true, true).Intersect(massive.get(), prism.get(), nullptr));
}

}  // namespace kora
