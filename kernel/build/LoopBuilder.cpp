/*
 * Makes four-sided closed loops, either axis-parallel about a centre or laid along a base line.
 * Both overloads check their sizes, compute four corners counter-clockwise and pass them to CLoop.
 */
#include "kora/build/LoopBuilder.h"

#include <cmath>

#include "kora/core/detail/ReportError.h"
#include "kora/values/Tolerance.h"

namespace kora {

namespace {
const char* const kRect = "GLoopBuilder::CreateRect";
const char* const kCornersNotFinite = "corners not finite";
}  // namespace

CLoop* GLoopBuilder::CreateRect(double width, double height, const CVec2d& centre) {
  if (!centre.IsFinite() || !std::isfinite(width) || !std::isfinite(height))
    return Failed(kRect, "size or centre not finite", nullptr);
  if (!(width > g_DistEpsilon) || !(height > g_DistEpsilon))
    return Failed(kRect, "a side no longer than g_DistEpsilon", nullptr);
  const double x0 = centre.x - width / 2, x1 = centre.x + width / 2;
  const double y0 = centre.y - height / 2, y1 = centre.y + height / 2;
  const CVec2d corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // Opposite corners hold both x and both y values, so testing two covers the four.
  if (!corners[0].IsFinite() || !corners[2].IsFinite()) return Failed(kRect, kCornersNotFinite, nullptr);
  return new CLoop(corners, 4, true);
}

CLoop* GLoopBuilder::CreateRect(const CLine2d* base, const double& halfWidth, const double& extension) {
  if (!base || !base->IsValid()) return Failed(kRect, "base line missing or invalid", nullptr);
  if (!std::isfinite(halfWidth) || !std::isfinite(extension))
    return Failed(kRect, "width or extension not finite", nullptr);
  // A negative extension may use up the line: length 10 with extension -4 leaves 2, with -5
  // nothing, which is refused.
  if (!(halfWidth > g_DistEpsilon) || !(base->Length() + 2 * extension > g_DistEpsilon))
    return Failed(kRect, "a side no longer than g_DistEpsilon", nullptr);
  // For a base from (0,0) to (10,0), halfWidth 2 and extension 1, the corners are (-1,-2),
  // (11,-2), (11,2) and (-1,2).
  const CVec2d along = base->Dir() * extension, side = base->Dir().Perp() * halfWidth;
  const CVec2d s = base->StartPoint() - along, e = base->EndPoint() + along;
  const CVec2d corners[4] = {s - side, e - side, e + side, s + side};
  for (const CVec2d& p : corners)
    if (!p.IsFinite()) return Failed(kRect, kCornersNotFinite, nullptr);
  return new CLoop(corners, 4, true);
}

}  // namespace kora
