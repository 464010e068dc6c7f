#pragma once
// Makes the process leave a minidump "Crash.dmp" when it dies: on a fatal
// signal, on a call of a pure virtual function (the runtime's terminate path)
// and on the abort that failed runtime checks end in. The handlers that were
// installed before are kept and the events passed on to them.

#include <exception>
#include <string>

#include "tova/Export.h"
#include "tova/TovaCrashContext.h"

class TOVA_API TovaExceptionHandler {
public:
    TovaExceptionHandler() = default;
    TovaExceptionHandler(const TovaExceptionHandler&) = default;
    TovaExceptionHandler& operator=(const TovaExceptionHandler&) = default;
    // Leaves the installed handlers in place.
    ~TovaExceptionHandler() = default;

    // The process-wide object the installed handlers act on.
    static TovaExceptionHandler& instance();

    // Installs the handlers and configures the dump folder
    // <state folder>/<folder or "TovaDump">/[<subFolder>/]<process ID as %08X>.
    // A null folder or sub-folder keeps the stored one. Mode 1 dumps on every
    // event; mode 0 passes fatal signals on without a dump; mode 2 dumps on
    // fatal signals only. Calling it again changes the folders and the mode only.
    void init(const wchar_t* folder, const wchar_t* subFolder, int mode);
    // Stored when non-null and non-empty; the library never starts it.
    void setReporterPath(const wchar_t* path);
    const std::wstring& reporterPath() const { return m_reporterPath; }
    // Writes the dump now; the pointers may be null (no exception record).
    bool createDumpFile(EXCEPTION_POINTERS* pointers);

private:
    static void UnhandledExceptionFilter(int signal, siginfo_t* info, void* context);
    static void PureCallHandler();
    static void InvalidParameterHandler(int signal, siginfo_t* info, void* context);

    void UnhandledExceptionFilter_internal(EXCEPTION_POINTERS* pointers);
    void PureCallHandler_internal();
    void InvalidParameterHandler_internal(EXCEPTION_POINTERS* pointers);

    void getDefaultReporter();
    bool prepareDumpFolder();
    // Whether the handlers are still the installed ones. Nothing stops another
    // module from replacing them later; code is never patched to prevent it.
    bool preventSetUnhandledExceptionFilter();
    EXCEPTION_POINTERS* getExceptionPointers(unsigned int code);

    std::wstring m_reporterPath;
    std::wstring m_folderName;
    std::wstring m_subFolderName;
    int m_mode = 1;
};
