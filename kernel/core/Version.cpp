/*
 * Hands out the KORA_VERSION text, fixed when this is compiled.
 */
#include "kora/core/Version.h"

namespace kora {

const char* GetVersion() { return KORA_VERSION; }

}  // namespace kora
