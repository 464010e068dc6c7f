#pragma once

namespace kora {

// π and its multiples, for the kernel and its callers alike (M_PI is not
// standard C++).
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;

}  // namespace kora
