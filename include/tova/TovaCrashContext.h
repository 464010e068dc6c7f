#pragma once
// What a crash handler receives about the failure.

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <ucontext.h>
#include "tova/Export.h"

// The record of a fatal signal: the signal, its information and the
// interrupted thread's machine context, as the signal handler received them.
// ExceptionCode is the structured exception code the signal maps to (see
// tovaExceptionCodeForSignal). Records made up outside a signal handler carry
// Signal 0 and a context captured at the point of call.
struct TOVA_API EXCEPTION_POINTERS {
    unsigned int ExceptionCode;
    int Signal;
    siginfo_t* ExceptionRecord;
    ucontext_t* ContextRecord;
};

// The structured exception code of a fatal signal with its si_code, e.g.
// SIGSEGV to 0xC0000005 (access violation), SIGFPE/FPE_INTDIV to 0xC0000094.
TOVA_API unsigned int tovaExceptionCodeForSignal(int signal, int signalCode);
#endif
