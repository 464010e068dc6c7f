/*
 * Turns fatal signals and std::terminate into a crash dump, then ends the process by the signal's
 * default action. init() installs the hooks and builds the dump folder prefix. A static entry
 * point claims the single handling slot in g_handlingThread, then passes the event to its
 * _internal counterpart. That one either writes a dump and ends the process, or frees the slot and
 * hands the event to the handler that was there before init(). m_mode selects which events are
 * dumped.
 */
#include "tova/TovaExceptionHandler.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include <QFile>
#include <QString>

#include "runtime/ExceptionCodes.h"
#include "runtime/platform/CrashPlatform.h"
#include "runtime/platform/Platform.h"

namespace crash = tova::platform::crash;

namespace {

bool g_installed = false;
std::terminate_handler g_previousTerminate = nullptr;
// The thread that is writing a dump; a second failure on it ends the process,
// one on another thread waits for the first to finish it.
std::atomic<long> g_handlingThread{0};

// Returns only to the thread that swaps g_handlingThread from 0 to its own ID. When the swap
// fails, compare_exchange_strong stores the current owner in `expected`, which is how a nested
// failure is told from one on another thread.
void enterHandler(int signal)
{
    const long self = ::syscall(SYS_gettid);
    long expected = 0;
    if (g_handlingThread.compare_exchange_strong(expected, self))
        return;
    if (expected == self)
        crash::endByDefaultAction(signal);
    for (;;) {
        // A waiting thread does not look at the slot again; it sleeps until the process ends.
        struct timespec t {1, 0};
        ::nanosleep(&t, nullptr);
    }
}

EXCEPTION_POINTERS* signalPointers(unsigned int code, int signal, siginfo_t* info, void* context)
{
    // Static storage avoids allocating inside a signal handler and keeps the record valid after
    // the return. The next event overwrites it, so enterHandler() has to come first.
    static EXCEPTION_POINTERS pointers;
    pointers.ExceptionCode = code;
    pointers.Signal = signal;
    pointers.ExceptionRecord = info;
    pointers.ContextRecord = static_cast<ucontext_t*>(context);
    return &pointers;
}

}  // namespace

TovaExceptionHandler& TovaExceptionHandler::instance()
{
    static TovaExceptionHandler handler;
    return handler;
}

// May be called again to change folders or mode; a null folder name keeps the earlier one. Mode 1
// dumps every hooked event, mode 2 none, and other values only aborts and terminate calls.
void TovaExceptionHandler::init(const wchar_t* folder, const wchar_t* subFolder, int mode)
{
    // Comes before the hooks, because a signal may arrive as soon as the first one is installed.
    crash::prepare();
    // Installed once: a repeated call must not record our own handlers as the
    // previous ones, or an event would be passed back to us for ever.
    const bool again = g_installed;
    crash::installSignalHandler(SIGABRT, InvalidParameterHandler, again);
    const std::terminate_handler replaced = std::set_terminate(PureCallHandler);
    if (!again)
        g_previousTerminate = replaced;
    for (int signal : crash::kFatalSignals) {
        if (signal != SIGABRT)
            crash::installSignalHandler(signal, UnhandledExceptionFilter, again);
    }
    g_installed = true;
    preventSetUnhandledExceptionFilter();
    if (folder)
        m_folderName = folder;
    if (subFolder)
        m_subFolderName = subFolder;
    m_mode = mode;
    if (m_reporterPath.empty())
        getDefaultReporter();
    // Has to follow the name assignments above, since the prefix is built from them.
    prepareDumpFolder();
}

void TovaExceptionHandler::setReporterPath(const wchar_t* path)
{
    if (path && path[0])
        m_reporterPath = path;
}

bool TovaExceptionHandler::createDumpFile(EXCEPTION_POINTERS* pointers)
{
    return crash::writeDump(pointers);
}

// Looks beside the running executable: /opt/app/tova gives /opt/app/bugreport.exe.
void TovaExceptionHandler::getDefaultReporter()
{
    const tova::platform::Platform& os = tova::platform::current();
    const QString exe = os.executablePath(os.currentProcessId());
    m_reporterPath = (exe.left(exe.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/bugreport.exe")).toStdWString();
}

// Builds base/folder/subfolder/ and encodes it to bytes now, since the dump writer cannot use Qt
// inside a signal handler. With base /home/state, no folder name and subfolder "app", the prefix
// is /home/state/TovaDump/app/.
bool TovaExceptionHandler::prepareDumpFolder()
{
    const QString base = tova::platform::current().userStateFolder();
    if (base.isEmpty())
        return crash::setDumpFolderPrefix(nullptr);
    QString prefix = base + QLatin1Char('/');
    prefix += m_folderName.empty() ? QStringLiteral("TovaDump") : QString::fromStdWString(m_folderName);
    prefix += QLatin1Char('/');
    if (!m_subFolderName.empty())
        prefix += QString::fromStdWString(m_subFolderName) + QLatin1Char('/');
    return crash::setDumpFolderPrefix(QFile::encodeName(prefix).constData());
}

// Changes nothing: it reports whether the fatal signals still lead to this class's handlers, with
// SIGABRT checked against its own.
bool TovaExceptionHandler::preventSetUnhandledExceptionFilter()
{
    bool installed = true;
    for (int signal : crash::kFatalSignals) {
        installed = installed && crash::isSignalHandlerInstalled(
                                     signal, signal == SIGABRT ? InvalidParameterHandler : UnhandledExceptionFilter);
    }
    return installed;
}

EXCEPTION_POINTERS* TovaExceptionHandler::getExceptionPointers(unsigned int code)
{
    return crash::makeUpPointers(code);
}

void TovaExceptionHandler::UnhandledExceptionFilter(int signal, siginfo_t* info, void* context)
{
    enterHandler(signal);
    instance().UnhandledExceptionFilter_internal(
        signalPointers(crash::exceptionCode(signal, info, context), signal, info, context));
}

void TovaExceptionHandler::InvalidParameterHandler(int signal, siginfo_t* info, void* context)
{
    enterHandler(signal);
    instance().InvalidParameterHandler_internal(
        signalPointers(tova::codes::kInvalidParameter, signal, info, context));
}

void TovaExceptionHandler::PureCallHandler()
{
    // A terminate call carries no signal, so it is handled as SIGABRT, the one std::abort()
    // raises.
    enterHandler(SIGABRT);
    instance().PureCallHandler_internal();
}

// The process ends by the signal's default action, so that whoever waits for
// it sees the crash, never a normal exit.
void TovaExceptionHandler::UnhandledExceptionFilter_internal(EXCEPTION_POINTERS* pointers)
{
    const int signal = pointers->Signal;
    // endByDefaultAction() does not return, so the earlier handler gets the event only when the
    // mode rules out a dump or writing it failed.
    if (m_mode == 1 && createDumpFile(pointers))
        crash::endByDefaultAction(signal);
    // Freed before the earlier handler runs: if that handler fails too, enterHandler() would
    // otherwise find this thread in the slot and end the process at once.
    g_handlingThread.store(0);
    crash::callPreviousSignalHandler(signal, pointers->ExceptionRecord, pointers->ContextRecord);
    crash::endByDefaultAction(signal);
}

void TovaExceptionHandler::InvalidParameterHandler_internal(EXCEPTION_POINTERS* pointers)
{
    if (m_mode != 2 && createDumpFile(pointers))
        crash::endByDefaultAction(SIGABRT);
    g_handlingThread.store(0);
    crash::callPreviousSignalHandler(SIGABRT, pointers->ExceptionRecord, pointers->ContextRecord);
    crash::endByDefaultAction(SIGABRT);
}

void TovaExceptionHandler::PureCallHandler_internal()
{
    EXCEPTION_POINTERS* pointers = getExceptionPointers(tova::codes::kNoncontinuable);
    if (m_mode != 2 && createDumpFile(pointers))
        crash::endByDefaultAction(SIGABRT);
    // The earlier terminate handler commonly calls abort(), which raises SIGABRT on this same
    // thread. With the slot free, InvalidParameterHandler can take that signal and pass it on to
    // the earlier SIGABRT handler.
    g_handlingThread.store(0);
    if (g_previousTerminate)
        g_previousTerminate();
    // What the runtime does when a terminate handler returns.
    std::abort();
}
