#pragma once
// Internal to kernel/archi: argument checks shared by the builders.
#include <cmath>
#include <initializer_list>

#include "kora/values/Coord3.h"
#include "kora/values/Tolerance.h"

namespace kora {

// Sizes and coordinates beyond this are refused, as the body layer does.
inline constexpr double kArchiMaxValue = 1e9;

inline bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v) || std::fabs(v) > kArchiMaxValue) return false;
  return true;
}

inline bool Positive(double v) { return v > g_DistEpsilon; }

inline constexpr const char* kUnusableFrame = "frame not finite, degenerate or not right-handed";

// The frame with unit axes, when its origin is finite and its axes are
// finite, non-zero, orthogonal and right-handed (within 1e-9 after
// normalising); false for a degenerate frame.
inline bool UnitFrame(const CCoord3d& f, CCoord3d& unit) {
  if (!AllFinite({f.O.x, f.O.y, f.O.z}) || !f.X.IsFinite() || !f.Y.IsFinite() || !f.Z.IsFinite()) return false;
  unit.O = f.O;
  unit.X = f.X;
  unit.Y = f.Y;
  unit.Z = f.Z;
  if (unit.X.Normalize() == 0 || unit.Y.Normalize() == 0 || unit.Z.Normalize() == 0) return false;
  const double tol = 1e-9;
  return std::fabs(unit.X.Dot(unit.Y)) < tol && (unit.X.Cross(unit.Y) - unit.Z).Length() < tol;
}

}  // namespace kora
