#pragma once
// Writes a minidump of this process from inside a signal handler.

#include "tova/TovaCrashContext.h"

namespace tova::platform::dumpwriter {

// Allocates every buffer the writer uses and installs the handler through
// which other threads hand over their registers. Call outside any handler.
bool prepare();
// System info, misc info (process ID), process status, mappings, every
// thread with its registers and stack, the modules with their ELF build ids,
// and, when `pointers` is given, the exception of the calling thread.
bool write(int fd, const EXCEPTION_POINTERS* pointers);

}  // namespace tova::platform::dumpwriter
