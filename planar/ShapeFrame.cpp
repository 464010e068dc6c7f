/*
 * Derives new polygons from existing shapes: a frame with inner holes, a band along a curve, and a
 * mirrored, rotated and moved copy. The source is only read, and a null source gives a null
 * result. framePolygon treats each loop on its own and leaves the offsetting to addInnerHoles,
 * which appends to the same result.
 */
#include <cmath>
#include <memory>

#include "foundation/Compare.h"
#include "kora/build/PolygonBuilder.h"
#include "kora/offset/Offset.h"
#include "planar/PlanarMatrices.h"
#include "tova/ShapeBuilders.h"

using kora::CLoop;
using kora::CPolygon;
using kora::CRefPtr;
using kora::g_DistEpsilon;

namespace {

// The loop's inward offset by thickness, as clockwise holes appended to
// result; nothing when the offset leaves nothing.
void addInnerHoles(const CPolygon& single, double thickness, CPolygon& result) {
  CPolygon* raw = nullptr;
  const std::unique_ptr<kora::COffsetCoedgeMap> map(
      kora::PolygonOffsetLoop(&single, 0, raw, thickness, kora::kOffsetConnectExtend, 0.0001));
  const CRefPtr<CPolygon> offset = raw;
  if (!offset) return;
  for (int i = 0; i < offset->LoopCount(); ++i) {
    CLoop* hole = result.AddLoop(offset->GetLoop(i), true);
    hole->Reverse();
  }
}

}  // namespace

CPolygon* framePolygon(const CPolygon* polygon, double thickness) {
  if (!polygon) return nullptr;
  auto* result = new CPolygon;
  for (int i = 0; i < polygon->LoopCount(); ++i) {
    const CRefPtr<CLoop> loop = polygon->GetLoop(i)->Clone();
    if (loop->ClockSign() == -1) loop->Reverse();
    result->AddLoop(loop, true);
    CPolygon single;
    single.AddLoop(loop);
    const kora::CBox2d box = single.Box();
    using tova::detail::compareWithTolerance;
    // A hole is tried only when both sides of the box exceed twice the thickness. With thickness
    // 2, a 10 by 4 loop stays solid, because 4 is not greater than 4.
    if (compareWithTolerance(box.Width(), 2 * thickness, g_DistEpsilon) == 1 &&
        compareWithTolerance(box.Height(), 2 * thickness, g_DistEpsilon) == 1)
      addInnerHoles(single, thickness, *result);
  }
  return result;
}

double frameThickness(double thickness) { return thickness == 0 ? 2.0 : thickness; }

CPolygon* createCurveWorldPoly(const kora::CCurve2d* curve, double totalWidth, double firstWidth) {
  if (!curve || !(curve->ApprLength() >= g_DistEpsilon)) return nullptr;
  // The two widths add up to totalWidth: 10 in all with 4 first leaves 6 for the second.
  CPolygon* band = kora::GPolygonBuilder::CreatePolygon(curve, firstWidth, totalWidth - firstWidth);
  if (band && band->IsValid(CPolygon::kStandardChecks) && curve->IsClosed() && band->LoopCount() == 2 &&
      band->GetLoop(0)->ClockSign() == -1) {
    // This reference keeps the loop alive between DeleteLoop and AddLoop, which together move it
    // behind the other loop.
    const CRefPtr<CLoop> first = band->GetLoop(0);
    band->DeleteLoop(0);
    band->AddLoop(first);
  }
  return band;
}

CPolygon* TransPolygon(const CPolygon* polygon, const kora::CVec2d& base, const kora::CVec2d& target, double angle,
                       bool mirror) {
  if (!polygon) return nullptr;
  CPolygon* copy = polygon->Clone();
  // Mirroring and rotating both work about base, so they come before the move that carries base to
  // target. With base (1, 0), target (5, 0), mirror and no angle, (2, 0) goes to (0, 0) and then
  // to (4, 0).
  if (mirror) copy->Transform(tova::detail::planarReflection(base, {1, 0}));
  if (std::fabs(angle) > 1e-12) copy->Rotate(base, angle);
  copy->Move(target - base);
  return copy;
}
