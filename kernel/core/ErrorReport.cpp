#include "kora/core/ErrorReport.h"

#include <atomic>

namespace kora {
namespace {
std::atomic<int> g_errorReportMode{1};
}

void SetErrorReportMode(int mode) { g_errorReportMode.store(mode, std::memory_order_relaxed); }
int GetErrorReportMode() { return g_errorReportMode.load(std::memory_order_relaxed); }

}  // namespace kora
