#pragma once
#include <cstdint>
#include "kora/core/Export.h"

namespace kora {

// A number that no other object and no earlier state of any object has had:
// chains and polygons take a new one whenever they change, so that whatever
// was derived from them (packed edges, indexes) can tell it is out of date.
// Unique across the process, so an object built where a freed one lived does
// not pass for it.
KORA_API std::uint64_t NewStamp();

}  // namespace kora
