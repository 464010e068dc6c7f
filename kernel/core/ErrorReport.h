#pragma once
#include "kora/core/Export.h"

namespace kora {

// How the kernel reports internal errors: 0 silently (results only), 1 also
// to standard error, one line per failed call, "kora: <operation>: <reason>".
// Any other mode is silent. Failures are always reported by results, never
// thrown.
KORA_API void SetErrorReportMode(int mode);
KORA_API int GetErrorReportMode();

}  // namespace kora
