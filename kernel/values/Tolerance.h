#pragma once

namespace kora {

// The kernel's tolerances, fixed for the life of the process.
//
// g_DistEpsilon: two points closer than this are one point; a length below
//   it is zero. Coordinates are millimetres in the application, so this is
//   a nanometre.
// g_AngleEpsilon: two directions whose angle (radians) is below this are one
//   direction; also the bound on raw dot products of direction tests.
// g_ParallelEpsilon: lines whose unit directions have a cross product of at
//   most sin(g_ParallelEpsilon) are parallel. Tighter than g_AngleEpsilon so
//   that nearly parallel lines still intersect where the crossing is well
//   conditioned.
inline constexpr double g_DistEpsilon = 1e-6;
inline constexpr double g_AngleEpsilon = 1e-6;
inline constexpr double g_ParallelEpsilon = 1e-10;

}  // namespace kora
