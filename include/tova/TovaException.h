#pragma once
// Exception types the application throws across module boundaries; the library
// defines them and never throws them itself.

#include <exception>
#include <string>

#include <QString>

#include "tova/Export.h"
#include "tova/TovaCrashContext.h"

class TOVA_API TovaException : public std::exception {
public:
    TovaException(const TovaException&) = default;
    TovaException& operator=(const TovaException&) = default;
    ~TovaException() override = default;

    // For the application to consult; the library never reads it.
    static bool g_bForceMsg;

protected:
    TovaException() = default;
};

// An application-defined type number with its message.
class TOVA_API TovaCustomException : public TovaException {
public:
    TovaCustomException(unsigned int type, const QString& message);
    TovaCustomException(const TovaCustomException&) = default;
    TovaCustomException& operator=(const TovaCustomException&) = default;
    ~TovaCustomException() override = default;

    unsigned int type() const { return m_type; }
    QString message() const;
    const char* what() const noexcept override;

private:
    unsigned int m_type;
    std::string m_message;  // UTF-8
};

// A crash (a structured exception, on Linux a fatal signal) turned into an
// exception object. The pointers are borrowed and only valid while the crash
// is being handled.
class TOVA_API TovaSEException : public TovaException {
public:
    TovaSEException(unsigned int exceptionID, EXCEPTION_POINTERS* pointers);
    TovaSEException(const TovaSEException&) = default;
    TovaSEException& operator=(const TovaSEException&) = default;
    ~TovaSEException() override = default;

    unsigned int exceptionID() const { return m_exceptionID; }
    EXCEPTION_POINTERS* exceptionPointers() const { return m_pointers; }

    // Through a const or std::exception reference the base text is returned;
    // only this non-const overload names the code.
    using TovaException::what;
    virtual const char* what();

    // The name of a structured exception code, "Unknown exception" for others.
    static const char* codeName(unsigned int code);

private:
    unsigned int m_exceptionID;
    EXCEPTION_POINTERS* m_pointers;
    std::string m_text;
};
