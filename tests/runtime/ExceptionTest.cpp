/*
 * Exercises both exception classes and the signal mapping through plain calls, with nothing thrown
 * and no signal raised. A custom exception hands back its number and its text as UTF-8, while a
 * structured exception turns its code into a text when what() is called on a non-const object. The
 * mapping supplies such codes for POSIX signals, and codeName() ties the two together by giving a
 * code its name.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "tova/TovaException.h"

TEST(TovaException, ForceMessageFlagStartsTrue)
{
    EXPECT_TRUE(TovaException::g_bForceMsg);
}

TEST(TovaException, CustomExceptionKeepsTypeAndUtf8Message)
{
    const QString message = QString::fromUtf8("墙体 überlappt");
    TovaCustomException e(7, message);
    EXPECT_EQ(e.type(), 7u);
    EXPECT_EQ(e.message(), message);
    EXPECT_STREQ(e.what(), message.toUtf8().constData());
    const std::exception& base = e;
    EXPECT_STREQ(base.what(), message.toUtf8().constData());

    // The target starts with other values, so type 7 and the text can only have come through the
    // assignment.
    TovaCustomException copy(1, QString());
    copy = e;
    EXPECT_EQ(copy.type(), 7u);
    EXPECT_EQ(copy.message(), message);
}

TEST(TovaException, StructuredExceptionNamesItsCode)
{
    // The last two rows have no name of their own: zero and an unlisted code share one fallback
    // text.
    const struct {
        unsigned int code;
        const char* name;
    } cases[] = {
        {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
        {0x80000001u, "EXCEPTION_GUARD_PAGE"},
        {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
        {0u, "Unknown exception"},
        {0xC000000Du, "Unknown exception"},
    };
    for (const auto& c : cases) {
        TovaSEException e(c.code, nullptr);
        EXPECT_EQ(std::string(e.what()), std::string("windows SE exception: ") + c.name) << std::hex << c.code;
    }
}

TEST(TovaException, ConstAccessGivesTheBaseText)
{
    TovaSEException e(0xC0000005u, nullptr);
    // Const access reaches the text of std::exception instead, here and through the base class, so
    // a handler that catches by const reference does not see the name of the code.
    const TovaSEException& constRef = e;
    const std::exception& base = e;
    EXPECT_STREQ(constRef.what(), std::exception().what());
    EXPECT_STREQ(base.what(), std::exception().what());
}

TEST(TovaException, CopyKeepsCodePointerAndLastText)
{
    EXCEPTION_POINTERS pointers{};
    TovaSEException e(0xC0000094u, &pointers);
    const std::string text = e.what();
    TovaSEException copy(e);
    EXPECT_EQ(copy.exceptionID(), 0xC0000094u);
    EXPECT_EQ(copy.exceptionPointers(), &pointers);
    // Starts with code 0 and no pointers, so the checks fail unless assignment carries the state
    // over. The pointer is compared by address: the copies share the caller's record.
    TovaSEException assigned(0, nullptr);
    assigned = copy;
    EXPECT_EQ(assigned.exceptionPointers(), &pointers);
    EXPECT_EQ(std::string(assigned.what()), text);
}

// The signal number alone is not enough: SIGFPE splits by its si_code into integer and
// floating-point division. SIGTERM has no structured counterpart and gives 0.
TEST(TovaException, SignalsMapToStructuredCodes)
{
    EXPECT_STREQ(TovaSEException::codeName(tovaExceptionCodeForSignal(SIGSEGV, SEGV_MAPERR)), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(TovaSEException::codeName(tovaExceptionCodeForSignal(SIGFPE, FPE_INTDIV)), "EXCEPTION_INT_DIVIDE_BY_ZERO");
    EXPECT_STREQ(TovaSEException::codeName(tovaExceptionCodeForSignal(SIGFPE, FPE_FLTDIV)), "EXCEPTION_FLT_DIVIDE_BY_ZERO");
    EXPECT_STREQ(TovaSEException::codeName(tovaExceptionCodeForSignal(SIGBUS, BUS_ADRALN)), "EXCEPTION_DATATYPE_MISALIGNMENT");
    EXPECT_STREQ(TovaSEException::codeName(tovaExceptionCodeForSignal(SIGILL, ILL_ILLOPC)), "EXCEPTION_ILLEGAL_INSTRUCTION");
    EXPECT_EQ(tovaExceptionCodeForSignal(SIGTERM, 0), 0u);
}
