// What loading the library does: the kernel reports errors by results only.
#include "kora/core/ErrorReport.h"

namespace {
const bool g_kernelQuiet = (kora::SetErrorReportMode(0), true);
}
