/*
 * Keeps the process-wide report mode and writes failure lines to standard error. ReportError reads
 * the mode on entry and formats into a fixed buffer on the stack.
 */
#include "kora/core/ErrorReport.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "kora/core/detail/ReportError.h"

namespace kora {
namespace {
std::atomic<int> g_errorReportMode{1};
}

void SetErrorReportMode(int mode) { g_errorReportMode.store(mode, std::memory_order_relaxed); }
int GetErrorReportMode() { return g_errorReportMode.load(std::memory_order_relaxed); }

void ReportError(const char* operation, const char* format, ...) {
  if (GetErrorReportMode() != 1) return;
  // The line is put together first and written at once, so that lines of
  // threads reporting together never interleave.
  char line[512];
  int length = std::snprintf(line, sizeof line, "kora: %s: ", operation ? operation : "?");
  if (length < 0) return;
  // A prefix that already fills the buffer leaves no room for the reason, and the size passed on
  // would wrap around.
  if (format && length < static_cast<int>(sizeof line)) {
    va_list args;
    va_start(args, format);
    const int reason = std::vsnprintf(line + length, sizeof line - length, format, args);
    va_end(args);
    if (reason > 0) length += reason;
  }
  // snprintf returns the untruncated length, so it is capped at 510, leaving index 510 for the
  // newline.
  if (length > static_cast<int>(sizeof line) - 2) length = static_cast<int>(sizeof line) - 2;
  line[length] = '\n';
  std::fwrite(line, 1, static_cast<size_t>(length) + 1, stderr);
}

}  // namespace kora
