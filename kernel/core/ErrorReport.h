#pragma once

namespace kora {

// How the kernel reports internal errors: 0 silently (results only), 1 also
// to standard error. Failures are always reported by results, never thrown.
void SetErrorReportMode(int mode);
int GetErrorReportMode();

}  // namespace kora
