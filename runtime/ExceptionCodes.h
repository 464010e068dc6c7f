/*
 * Gives the Windows exception values as plain constants, so that builds without the Windows
 * headers can report the same numbers.
 */
#pragma once
// Structured exception codes the runtime maps crashes to.

namespace tova::codes {
// The leading 8 marks a warning and the leading C of the later codes an error, as in NTSTATUS
// values.
constexpr unsigned int kDatatypeMisalignment = 0x80000002u;
constexpr unsigned int kBreakpoint = 0x80000003u;
constexpr unsigned int kAccessViolation = 0xC0000005u;
constexpr unsigned int kInPageError = 0xC0000006u;
// Used for SIGABRT; TovaSEException::codeName has no entry for it and gives "Unknown exception".
constexpr unsigned int kInvalidParameter = 0xC000000Du;
constexpr unsigned int kIllegalInstruction = 0xC000001Du;
constexpr unsigned int kNoncontinuable = 0xC0000025u;
constexpr unsigned int kArrayBoundsExceeded = 0xC000008Cu;
constexpr unsigned int kFltDivideByZero = 0xC000008Eu;
constexpr unsigned int kFltInexactResult = 0xC000008Fu;
constexpr unsigned int kFltInvalidOperation = 0xC0000090u;
constexpr unsigned int kFltOverflow = 0xC0000091u;
constexpr unsigned int kFltUnderflow = 0xC0000093u;
constexpr unsigned int kIntDivideByZero = 0xC0000094u;
constexpr unsigned int kIntOverflow = 0xC0000095u;
constexpr unsigned int kPrivInstruction = 0xC0000096u;
constexpr unsigned int kStackOverflow = 0xC00000FDu;
}  // namespace tova::codes
