#pragma once
#include <cstdint>
#include <vector>

#include "SplitMix64.h"
#include "kora/values/Box2.h"
#include "kora/values/Box3.h"

namespace bench {

// The box index workloads: count boxes at corners uniform in the unit square
// or cube, sides 0.01u, and count windows [q, q + 0.02] on every axis; every
// length times scale. Draws per box: the corner's coordinates, then the sides.
inline std::vector<kora::CBox2d> RandomBoxes2(std::uint64_t seed, int count, double scale) {
  SplitMix64 r{seed};
  std::vector<kora::CBox2d> out;
  for (int i = 0; i < count; ++i) {
    const double x = r.Uni(), y = r.Uni(), w = 0.01 * r.Uni(), h = 0.01 * r.Uni();
    out.emplace_back(x * scale, y * scale, (x + w) * scale, (y + h) * scale);
  }
  return out;
}

inline std::vector<kora::CBox2d> RandomWindows2(std::uint64_t seed, int count, double scale) {
  SplitMix64 r{seed};
  std::vector<kora::CBox2d> out;
  for (int i = 0; i < count; ++i) {
    const double x = r.Uni(), y = r.Uni();
    out.emplace_back(x * scale, y * scale, (x + 0.02) * scale, (y + 0.02) * scale);
  }
  return out;
}

inline std::vector<kora::CBox3d> RandomBoxes3(std::uint64_t seed, int count, double scale) {
  SplitMix64 r{seed};
  std::vector<kora::CBox3d> out;
  for (int i = 0; i < count; ++i) {
    const double x = r.Uni(), y = r.Uni(), z = r.Uni();
    const double w = 0.01 * r.Uni(), h = 0.01 * r.Uni(), d = 0.01 * r.Uni();
    out.emplace_back(x * scale, y * scale, z * scale, (x + w) * scale, (y + h) * scale, (z + d) * scale);
  }
  return out;
}

inline std::vector<kora::CBox3d> RandomWindows3(std::uint64_t seed, int count, double scale) {
  SplitMix64 r{seed};
  std::vector<kora::CBox3d> out;
  for (int i = 0; i < count; ++i) {
    const double x = r.Uni(), y = r.Uni(), z = r.Uni();
    out.emplace_back(x * scale, y * scale, z * scale, (x + 0.02) * scale, (y + 0.02) * scale, (z + 0.02) * scale);
  }
  return out;
}

}  // namespace bench
