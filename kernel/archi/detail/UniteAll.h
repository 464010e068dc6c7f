#pragma once
// Internal to kernel/archi: the union of many bodies.
#include <vector>

#include "kora/core/RefPtr.h"

namespace kora {

class CBody;

// The union of the bodies, paired off level by level so that no operand
// grows with the count; null for no body or a failed union.
CRefPtr<CBody> UniteAll(std::vector<CRefPtr<CBody>> bodies);

}  // namespace kora
