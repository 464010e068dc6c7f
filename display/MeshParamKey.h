#pragma once
// How the mesh parameter manager files its entries: element type × 10 + level.
#include <limits>

namespace tova::detail {

constexpr int kMinMeshLevel = 1;
constexpr int kMaxMeshLevel = 9;
// Element types whose key cannot overflow.
constexpr long long kMaxElementType = (std::numeric_limits<long long>::max() - kMaxMeshLevel) / 10;
constexpr long long kMinElementType = std::numeric_limits<long long>::min() / 10 + 1;

// False, and key untouched, for a type or level outside those ranges.
inline bool meshParamKey(long long elementType, int level, long long& key) {
  if (elementType < kMinElementType || elementType > kMaxElementType) return false;
  if (level < kMinMeshLevel || level > kMaxMeshLevel) return false;
  key = elementType * 10 + level;
  return true;
}

}  // namespace tova::detail
