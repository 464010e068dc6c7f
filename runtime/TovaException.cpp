/*
 * Implements two exception types: one carries a type number and a message, the other a structured
 * exception code with its pointers. Both keep their text in a member, because what() returns a
 * bare pointer that must outlive the call.
 */
#include "tova/TovaException.h"

bool TovaException::g_bForceMsg = true;

TovaCustomException::TovaCustomException(unsigned int type, const QString& message)
    : m_type(type), m_message(message.toUtf8().toStdString())
{
}

QString TovaCustomException::message() const
{
    // Built from pointer and size, so a message with a NUL inside comes back whole, while what()
    // read as a C string ends at that NUL.
    return QString::fromUtf8(m_message.data(), int(m_message.size()));
}

const char* TovaCustomException::what() const noexcept
{
    return m_message.c_str();
}

// Keeps the pointer as given, so what it points to must outlive any use made of it through this
// object.
TovaSEException::TovaSEException(unsigned int exceptionID, EXCEPTION_POINTERS* pointers)
    : m_exceptionID(exceptionID), m_pointers(pointers)
{
}

const char* TovaSEException::what()
{
    // Rebuilt on each call, which can invalidate a pointer returned earlier. Code 0xC0000094 gives
    // "windows SE exception: EXCEPTION_INT_DIVIDE_BY_ZERO".
    m_text = std::string("windows SE exception: ") + codeName(m_exceptionID);
    return m_text.c_str();
}

const char* TovaSEException::codeName(unsigned int code)
{
    struct Entry {
        unsigned int code;
        const char* name;
    };
    static const Entry names[] = {
        {0x80000001u, "EXCEPTION_GUARD_PAGE"},
        {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {0x80000003u, "EXCEPTION_BREAKPOINT"},
        {0x80000004u, "EXCEPTION_SINGLE_STEP"},
        {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
        {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
        {0xC0000008u, "EXCEPTION_INVALID_HANDLE"},
        {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
        {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
        {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
        {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
        {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
        {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
        {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
        {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
        {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
        {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
        {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
        {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
        {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
    };
    // A plain linear search, so the order of the entries does not matter.
    for (const Entry& e : names) {
        if (e.code == code)
            return e.name;
    }
    // Never null, because what() appends the result to a std::string.
    return "Unknown exception";
}
