/*
 * Translates a POSIX signal and its detail code into the Windows exception code for a similar
 * crash. It is built only outside Windows, and 0 means that the signal has no counterpart here.
 */
#ifndef _WIN32
#include "tova/TovaCrashContext.h"

#include "runtime/ExceptionCodes.h"

unsigned int tovaExceptionCodeForSignal(int signal, int signalCode)
{
    using namespace tova::codes;
    switch (signal) {
    case SIGSEGV:
        return kAccessViolation;
    case SIGBUS:
        // Every bus error other than a misaligned address is reported as a paging error.
        return signalCode == BUS_ADRALN ? kDatatypeMisalignment : kInPageError;
    case SIGILL:
        return (signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG) ? kPrivInstruction
                                                                       : kIllegalInstruction;
    case SIGTRAP:
        return kBreakpoint;
    case SIGFPE:
        // The detail code picks the arithmetic fault: FPE_INTDIV gives 0xC0000094. Unlisted codes
        // count as an invalid operation.
        switch (signalCode) {
        case FPE_INTDIV: return kIntDivideByZero;
        case FPE_INTOVF: return kIntOverflow;
        case FPE_FLTDIV: return kFltDivideByZero;
        case FPE_FLTOVF: return kFltOverflow;
        case FPE_FLTUND: return kFltUnderflow;
        case FPE_FLTRES: return kFltInexactResult;
        case FPE_FLTSUB: return kArrayBoundsExceeded;
        default: return kFltInvalidOperation;
        }
    case SIGABRT:
        return kInvalidParameter;
    default:
        return 0;
    }
}
#endif
