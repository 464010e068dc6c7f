#pragma once
// The crash services of the platform: fatal-event hooks with the handlers they
// replaced, and a dump writer that runs inside a signal handler. Everything the
// writer needs is prepared beforehand; at dump time it calls only
// async-signal-safe functions and allocates nothing.

#include <exception>

#include "tova/TovaCrashContext.h"

namespace tova::platform::crash {

using SignalHandler = void (*)(int, siginfo_t*, void*);

// The fatal signals, SIGABRT last: the abort path of failed runtime checks.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Allocates the writer's buffers and the alternate signal stack of the calling
// thread, and sets up how other threads' registers are collected. Idempotent.
bool prepare();

// Installs `handler` for `signal`, keeping the handler it replaced unless
// `keepPrevious` (a repeated install) is set.
bool installSignalHandler(int signal, SignalHandler handler, bool keepPrevious);
bool isSignalHandlerInstalled(int signal, SignalHandler handler);
// Calls the handler that was installed before ours; false when there was none
// (the default action or "ignore").
bool callPreviousSignalHandler(int signal, siginfo_t* info, void* context);
// The structured exception code of a fatal signal; a fault just below the
// stack pointer is a stack overflow.
unsigned int exceptionCode(int signal, const siginfo_t* info, const void* context);
// Ends the process by the signal's default action.
[[noreturn]] void endByDefaultAction(int signal);

// The directory prefix that every dump path starts with (UTF-8, ending in a
// separator); the process ID is added at dump time.
bool setDumpFolderPrefix(const char* prefix);
// Creates <prefix><pid as %08X>/ level by level and writes Crash.dmp there.
bool writeDump(const EXCEPTION_POINTERS* pointers);

// A record for an event that is not a signal: the context is captured here.
EXCEPTION_POINTERS* makeUpPointers(unsigned int code);

}  // namespace tova::platform::crash
