/*
 * Hooks fatal signals, remembers the actions it replaces and writes a crash dump to a folder named
 * from a prefix and the process ID. prepare() comes first, since it fills the slot table that the
 * install and call-previous functions search, sets up the dump writer and gives the calling thread
 * an alternate stack. writeDump() also needs a prefix accepted by setDumpFolderPrefix(). The dump
 * path works in static buffers without the heap, so it can run inside a signal handler.
 */
#ifdef __linux__
// Signal hooks, the alternate signal stack and the dump path on Linux.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "runtime/ExceptionCodes.h"
#include "runtime/platform/CrashPlatform.h"
#include "runtime/platform/linux/MinidumpWriter.h"

namespace tova::platform::crash {
namespace {

constexpr std::size_t kPathCapacity = 4096;
constexpr std::size_t kAltStackSize = 256 * 1024;

struct SignalSlot {
    int signal;
    bool saved;
    struct sigaction previous;
};

SignalSlot g_slots[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];
char g_prefix[kPathCapacity];
char g_path[kPathCapacity];
EXCEPTION_POINTERS g_madeUp;
siginfo_t g_madeUpInfo;
ucontext_t g_madeUpContext;

SignalSlot* slotOf(int signal)
{
    for (SignalSlot& slot : g_slots) {
        if (slot.signal == signal)
            return &slot;
    }
    return nullptr;
}

// The alternate stack belongs to a thread, not to the process, so this serves only the calling
// thread. A stack already set is kept if it has at least 256 KiB.
bool installAlternateStack()
{
    stack_t current {};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= kAltStackSize)
        return true;
    void* memory = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    stack_t stack {};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackSize;
    return ::sigaltstack(&stack, nullptr) == 0;
}

std::size_t length(const char* s)
{
    std::size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

bool append(char* out, std::size_t& used, const char* text)
{
    const std::size_t n = length(text);
    // The extra 1 is the terminator, so text that just fits leaves used at 4095 at most; on
    // failure neither the buffer nor used changes.
    if (used + n + 1 > kPathCapacity)
        return false;
    std::memcpy(out + used, text, n + 1);
    used += n;
    return true;
}

// Creates every level of `path` (which ends in '/'), from the shortest; an
// existing directory is left as it is.
bool makeLevels(char* path)
{
    // Starting past the first character keeps the root slash from being cut into an empty path:
    // /a/b/ makes /a, then /a/b.
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        const bool ok = ::mkdir(path, 0700) == 0 || errno == EEXIST;
        *p = '/';
        if (!ok)
            return false;
    }
    return true;
}

bool writeDumpFile(const EXCEPTION_POINTERS* pointers);

}  // namespace

// The table and the writer are set up once, with a new attempt after a failure, while the
// alternate stack is checked on every call so that each calling thread gets one.
bool prepare()
{
    static bool prepared = false;
    if (!prepared) {
        for (std::size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i)
            g_slots[i].signal = kFatalSignals[i];
        prepared = dumpwriter::prepare();
    }
    return installAlternateStack() && prepared;
}

bool installSignalHandler(int signal, SignalHandler handler, bool keepPrevious)
{
    SignalSlot* slot = slotOf(signal);
    if (!slot)
        return false;
    struct sigaction action {};
    action.sa_sigaction = handler;
    // SA_ONSTACK lets the handler run when the thread's own stack is exhausted.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    struct sigaction replaced {};
    if (::sigaction(signal, &action, &replaced) != 0)
        return false;
    // The first install always saves. Pass keepPrevious when the handler may still be in place, or
    // the slot would take that handler as its own predecessor.
    if (!keepPrevious || !slot->saved) {
        slot->previous = replaced;
        slot->saved = true;
    }
    return true;
}

bool isSignalHandlerInstalled(int signal, SignalHandler handler)
{
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
           current.sa_sigaction == handler;
}

bool callPreviousSignalHandler(int signal, siginfo_t* info, void* context)
{
    const SignalSlot* slot = slotOf(signal);
    if (!slot || !slot->saved)
        return false;
    const struct sigaction& previous = slot->previous;
    if (previous.sa_flags & SA_SIGINFO) {
        if (!previous.sa_sigaction)
            return false;
        previous.sa_sigaction(signal, info, context);
        return true;
    }
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN)
        return false;
    previous.sa_handler(signal);
    return true;
}

unsigned int exceptionCode(int signal, const siginfo_t* info, const void* context)
{
    const unsigned int code = tovaExceptionCodeForSignal(signal, info ? info->si_code : 0);
#if defined(__x86_64__)
    if (signal == SIGSEGV && info && context) {
        // A push or call into the guard page faults at most a page below the
        // stack pointer; a large frame's first touch may be further down.
        constexpr std::uintptr_t kReach = 64 * 1024;
        const auto sp = std::uintptr_t(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RSP]);
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        // The order is tested first because the subtraction is unsigned. With the stack pointer at
        // 0x20000, a fault at 0x1fff8 is 8 bytes below and counts as overflow; one at 0xf000 is
        // 69632 bytes below, past the 65536 allowed.
        if (address <= sp && sp - address <= kReach)
            return codes::kStackOverflow;
    }
#endif
    return code;
}

void endByDefaultAction(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // The signal is blocked while its own handler runs, so without this the one sent below would
    // stay pending.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), signal);
    // A signal that the default action ignores must still end the process.
    ::_exit(128 + signal);
}

bool setDumpFolderPrefix(const char* prefix)
{
    std::size_t used = 0;
    // Cleared first, so a refused prefix leaves writeDump() switched off.
    g_prefix[0] = '\0';
    return prefix && prefix[0] == '/' && append(g_prefix, used, prefix);
}

bool writeDump(const EXCEPTION_POINTERS* pointers)
{
    // One dump at a time: the writer's buffers are shared. A second caller
    // is refused rather than made to wait, as it may be a handler that
    // interrupted the first one on its own thread.
    static std::atomic<bool> writing{false};
    // The prefix must be tested first: if the exchange came before it, an empty prefix would
    // return with the flag set and block later dumps.
    if (!g_prefix[0] || writing.exchange(true))
        return false;
    const bool written = writeDumpFile(pointers);
    writing.store(false);
    return written;
}

namespace {

bool writeDumpFile(const EXCEPTION_POINTERS* pointers)
{
    std::size_t used = 0;
    char pid[9];
    unsigned long id = static_cast<unsigned long>(::getpid());
    // Eight hex digits filled from the right: process 6699 becomes 00001A2B.
    for (int i = 7; i >= 0; --i, id >>= 4)
        pid[i] = "0123456789ABCDEF"[id & 0xF];
    pid[8] = '\0';
    g_path[0] = '\0';
    if (!append(g_path, used, g_prefix) || !append(g_path, used, pid) || !append(g_path, used, "/") ||
        !makeLevels(g_path) || !append(g_path, used, "Crash.dmp"))
        return false;
    // The dump holds process memory: readable by its owner only.
    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool written = dumpwriter::write(fd, pointers);
    return ::close(fd) == 0 && written;
}

}  // namespace

EXCEPTION_POINTERS* makeUpPointers(unsigned int code)
{
    std::memset(&g_madeUpInfo, 0, sizeof g_madeUpInfo);
    g_madeUpInfo.si_signo = SIGABRT;
    g_madeUpInfo.si_code = SI_USER;
    ::getcontext(&g_madeUpContext);
    g_madeUp.ExceptionCode = code;
    // With no signal number the dump writer records SIGABRT and takes the exception address from
    // the instruction pointer.
    g_madeUp.Signal = 0;
    g_madeUp.ExceptionRecord = &g_madeUpInfo;
    g_madeUp.ContextRecord = &g_madeUpContext;
    return &g_madeUp;
}

}  // namespace tova::platform::crash
#endif
