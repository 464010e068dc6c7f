#pragma once
// What distance and parameter queries answer for a null curve: a quiet NaN,
// which never wins a comparison.
#include <limits>

namespace tova::detail {

inline constexpr double kInvalidDistance = std::numeric_limits<double>::quiet_NaN();

}  // namespace tova::detail
