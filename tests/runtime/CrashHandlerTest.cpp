// Every crash happens in a child process; the test runner itself never
// installs the handlers.
#include <gtest/gtest.h>

#include <link.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "runtime/FakePlatform.h"
#include "runtime/MinidumpReader.h"
#include "tova/TovaExceptionHandler.h"

// Calls its pure virtual function while it is being constructed. Outside the
// anonymous namespace and through an opaque pointer, so that the compiler
// cannot resolve the call to the one override it sees.
struct PureBase {
    PureBase()
    {
        // The pointer itself is volatile, so it is read back and the call goes through the virtual
        // table. During this constructor that table is still PureBase's, where f has no body, and
        // the call ends in the runtime's pure-call routine.
        static PureBase* volatile self;
        self = this;
        self->f();
    }
    virtual ~PureBase() = default;
    virtual void f() = 0;
};

// The override only makes the type constructible. It is not in place yet when the base constructor
// makes its call.
struct PureDerived : PureBase {
    void f() override {}
};

namespace md = tova::minidump;
using tova::testing::FakePlatform;
using tova::testing::MinidumpReader;

namespace {

// The child's platform: dumps go below `stateFolder`.
void useStateFolder(FakePlatform& fake, const QString& stateFolder)
{
    fake.stateFolder = stateFolder;
    // Must run inside the child, where getpid() gives the id that the dump and its folder are
    // expected to carry.
    fake.selfId = static_cast<unsigned long>(::getpid());
    fake.paths[fake.selfId] = QStringLiteral("/opt/app/modeller");
}

void writeThroughNull()
{
    // Because the pointer is volatile too, the compiler cannot know that it is null and replace
    // the write with something that raises another signal.
    static volatile int* volatile target = nullptr;
    *target = 1;
}


// Each handler has its own exit code, so the parent can tell which one ran. _exit() may be called
// from a signal handler and skips the cleanup inherited from the test runner.
void previousSegvHandler(int) { ::_exit(42); }
void previousAbortHandler(int) { ::_exit(44); }
[[noreturn]] void previousTerminate() { ::_exit(43); }

// Has to be called before init(), which can only pass a crash on to handlers that were there
// first.
void installPrevious(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigaction(signal, &action, nullptr);
}

// The one dump below `folder`, in its eight-hex-digit process folder.
QString findDump(const QString& folder)
{
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // No folder, more than one, or a name in lower case all give an empty path. Tests use that
    // both to see that no dump exists and that repeated dumps share a folder.
    if (entries.size() != 1 || !QRegExp("[0-9A-F]{8}").exactMatch(entries[0]))
        return QString();
    const QString path = folder + "/" + entries[0] + "/Crash.dmp";
    return QFile::exists(path) ? path : QString();
}

// Reads the build id from the notes of the loaded program instead of from the file, as an
// independent value to compare with the module list. Stays empty if the executable has no such
// note.
QByteArray ownBuildId()
{
    QByteArray id;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE)
                    continue;
                // Header addresses are relative to where the program was loaded, so the load
                // address is added.
                const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
                const char* end = p + ph.p_memsz;
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
                    // Name and descriptor are each padded to a multiple of four: a length of 5
                    // takes up 8 bytes. The padding counts for finding the next note but is not
                    // part of the id.
                    const char* desc = p + sizeof(ElfW(Nhdr)) + ((note->n_namesz + 3) & ~3u);
                    if (note->n_type == NT_GNU_BUILD_ID) {
                        *static_cast<QByteArray*>(out) = QByteArray(desc, int(note->n_descsz));
                        // A nonzero result ends the walk over the loaded objects.
                        return 1;
                    }
                    p = desc + ((note->n_descsz + 3) & ~3u);
                }
            }
            return 1;  // the executable comes first: stop after it
        },
        &id);
    return id;
}

// Two more threads wait on a lock while the main thread writes through null.
void crashWithParkedThreads(const QString& stateFolder)
{
    FakePlatform fake;
    useStateFolder(fake, stateFolder);
    std::mutex m;
    std::condition_variable cv;
    std::atomic<int> parked{0};
    bool go = false;
    // go is never set, so both threads stay in the wait until the process dies. The crash also
    // means that the destructors of the unjoined threads do not run.
    auto park = [&] {
        std::unique_lock<std::mutex> lock(m);
        ++parked;
        cv.wait(lock, [&] { return go; });
    };
    std::thread a(park);
    std::thread b(park);
    // Both threads must exist before the crash, or the dump could list fewer than three.
    while (parked.load() < 2)
        std::this_thread::yield();
    TovaExceptionHandler::instance().init(L"App", nullptr, 1);
    writeThroughNull();
}

// Volatile, so the compiler cannot conclude that the recursion has no end.
volatile bool g_deeper = true;

int recurse(int depth)
{
    // Each level uses at least 4096 bytes, so an 8 MiB stack is gone in fewer than 2048 calls.
    // Adding frame[0] after the call returns keeps the recursion from being turned into a loop.
    volatile char frame[4096];
    frame[0] = char(depth);
    return g_deeper ? recurse(depth + 1) + frame[0] : 0;
}

// The main thread waits for a thread that crashes, while a third thread
// blocks every signal and so cannot hand over its registers.
void crashOnSecondThread(const QString& stateFolder)
{
    FakePlatform fake;
    useStateFolder(fake, stateFolder);
    TovaExceptionHandler::instance().init(L"Worker", nullptr, 1);
    std::atomic<bool> blocked{false};
    std::thread deaf([&] {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        // Set once the mask is in place. Without this the worker could crash while the thread
        // still answers signals, and the dump would hold its registers after all.
        blocked = true;
        for (;;)
            ::pause();
    });
    while (!blocked.load())
        std::this_thread::yield();
    std::thread worker(writeThroughNull);
    // Does not return, as the worker's crash ends the process. It keeps the main thread waiting in
    // a state where it can still answer.
    worker.join();
}

class CrashHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fast style forks and runs the statement right there, so parent and child share
        // m_dir. The threadsafe style would start the program again, and the child would write its
        // dump to a temporary folder of its own. The fork also carries over only the calling
        // thread, which the exact thread counts below rely on.
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_TRUE(m_dir.isValid());
    }
    QString state() const { return m_dir.path(); }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CrashHandler, NullWriteLeavesAWellFormedDumpOfEveryThread)
{
    EXPECT_EXIT(crashWithParkedThreads(state()), ::testing::KilledBySignal(SIGSEGV), "");

    const QString path = findDump(state() + "/App");
    ASSERT_FALSE(path.isEmpty());
    // The dump contains stack memory, so neither the group nor others may read it.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), 0);
    MinidumpReader dump(path);
    ASSERT_TRUE(dump.valid);
    // Only the low 16 bits of this field identify the format.
    EXPECT_EQ(dump.header.version & 0xffff, md::kVersion);
    for (std::uint32_t type : {md::kSystemInfoStream, md::kMiscInfoStream, md::kThreadListStream,
                               md::kMemoryListStream, md::kModuleListStream, md::kExceptionStream,
                               md::kLinuxProcStatusStream, md::kLinuxMapsStream})
        EXPECT_TRUE(dump.has(type)) << std::hex << type;

    const auto system = dump.at<md::SystemInfo>(dump.streams.at(md::kSystemInfoStream).rva);
    EXPECT_EQ(system.processorArchitecture, md::kArchitectureAmd64);
    EXPECT_EQ(system.platformId, md::kPlatformLinux);
    EXPECT_TRUE(dump.string(system.csdVersionRva).startsWith("Linux "));

    const auto misc = dump.at<md::MiscInfo>(dump.streams.at(md::kMiscInfoStream).rva);
    EXPECT_EQ(misc.flags1 & md::kMiscProcessId, md::kMiscProcessId);
    // The folder is the process id as eight upper-case hex digits: 6699 becomes 00001A2B.
    EXPECT_EQ(QFileInfo(path).dir().dirName(), QString("%1").arg(misc.processId, 8, 16, QChar('0')).toUpper());
    EXPECT_TRUE(dump.stream(md::kLinuxProcStatusStream).contains("Pid:\t" + QByteArray::number(misc.processId) + "\n"));

    // Three threads, each with its registers and its stack in the memory list.
    const auto threads = dump.list<md::Thread>(md::kThreadListStream);
    ASSERT_EQ(threads.size(), 3u);
    const auto memory = dump.list<md::MemoryDescriptor>(md::kMemoryListStream);
    EXPECT_EQ(memory.size(), 3u);
    for (const md::Thread& t : threads) {
        ASSERT_EQ(t.threadContext.dataSize, md::kAmd64ContextSize);
        EXPECT_EQ(dump.at<std::uint32_t>(t.threadContext.rva + md::amd64::kContextFlags), md::kAmd64ContextFlags);
        // The saved stack must contain the stack pointer; the end of the range is exclusive.
        // Without those bytes a debugger could not walk the frames.
        const auto sp = dump.at<std::uint64_t>(t.threadContext.rva + md::amd64::kRsp);
        EXPECT_NE(dump.at<std::uint64_t>(t.threadContext.rva + md::amd64::kRip), 0u);
        EXPECT_LE(t.stack.startOfMemoryRange, sp);
        EXPECT_GT(t.stack.startOfMemoryRange + t.stack.memory.dataSize, sp);
    }

    const auto exception = dump.at<md::ExceptionStream>(dump.streams.at(md::kExceptionStream).rva);
    // The crashing thread comes first in the list.
    EXPECT_EQ(exception.threadId, threads[0].threadId);
    // On Linux the main thread's id equals the process id.
    EXPECT_EQ(exception.threadId, misc.processId);  // the main thread crashed
    EXPECT_EQ(exception.exceptionRecord.exceptionCode, std::uint32_t(SIGSEGV));
    EXPECT_EQ(exception.exceptionRecord.exceptionAddress, 0u);
    // The exception code holds just the signal. This extra value tells causes apart: a stack
    // overflow is also a SIGSEGV but carries another one.
    EXPECT_EQ(exception.exceptionRecord.exceptionInformation[0], 0xC0000005u);
    // The exception points at the thread's register record and does not carry a second copy.
    EXPECT_EQ(exception.threadContext.rva, threads[0].threadContext.rva);

    // The test executable is listed with its build id.
    const QString exe = QFile::symLinkTarget("/proc/self/exe");
    const QByteArray id = ownBuildId();
    ASSERT_FALSE(id.isEmpty());
    // Without this flag the loop would pass silently if the executable were missing from the list.
    bool listed = false;
    for (const md::Module& module : dump.list<md::Module>(md::kModuleListStream)) {
        if (dump.string(module.moduleNameRva) != exe)
            continue;
        listed = true;
        // The record is a four-byte signature followed directly by the raw build id.
        const QByteArray cv = dump.bytes(module.cvRecord);
        EXPECT_EQ(cv.left(4), QByteArray("LEpB"));
        EXPECT_EQ(cv.mid(4), id);
        EXPECT_GT(module.sizeOfImage, 0u);
    }
    EXPECT_TRUE(listed);

    // An extra check where lldb is installed; the test passes without it.
    const QString lldb = QStandardPaths::findExecutable("lldb");
    if (!lldb.isEmpty()) {
        QProcess debugger;
        debugger.start(lldb, {"--batch", "--core", path, "-o", "thread list", "-o", "bt"});
        ASSERT_TRUE(debugger.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(debugger.readAllStandardOutput());
        EXPECT_TRUE(out.contains("stop reason = signal SIGSEGV")) << out.toStdString();
        EXPECT_TRUE(out.contains("thread #3")) << out.toStdString();
        // Registers, stack and build id together give a symbolic backtrace.
        EXPECT_TRUE(out.contains("CrashHandlerTest.cpp")) << out.toStdString();
        EXPECT_TRUE(out.contains("frame #1")) << out.toStdString();
    }
}

TEST_F(CrashHandler, StackOverflowIsHandledOnTheAlternateStack)
{
    // Once the stack is used up, a handler running on it would fault again and no dump would be
    // written.
    EXPECT_EXIT(
        {
            FakePlatform fake;
            useStateFolder(fake, state());
            TovaExceptionHandler::instance().init(nullptr, nullptr, 1);
            recurse(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // init() was given no folder name, so the dump goes below the default "TovaDump".
    MinidumpReader dump(findDump(state() + "/TovaDump"));
    ASSERT_TRUE(dump.valid);
    const auto e = dump.at<md::ExceptionStream>(dump.streams.at(md::kExceptionStream).rva);
    EXPECT_EQ(e.exceptionRecord.exceptionCode, std::uint32_t(SIGSEGV));
    // The fault lies at the end of the stack and not at null, which separates this case from a
    // null write with the same signal.
    EXPECT_NE(e.exceptionRecord.exceptionAddress, 0u);
    EXPECT_EQ(e.exceptionRecord.exceptionInformation[0], 0xC00000FDu);
    EXPECT_EQ(dump.list<md::Thread>(md::kThreadListStream).size(), 1u);
}

TEST_F(CrashHandler, CrashOnAnotherThreadNamesItAndListsSilentThreadsWithoutRegisters)
{
    EXPECT_EXIT(crashOnSecondThread(state()), ::testing::KilledBySignal(SIGSEGV), "");
    MinidumpReader dump(findDump(state() + "/Worker"));
    ASSERT_TRUE(dump.valid);
    const auto misc = dump.at<md::MiscInfo>(dump.streams.at(md::kMiscInfoStream).rva);
    const auto e = dump.at<md::ExceptionStream>(dump.streams.at(md::kExceptionStream).rva);
    // A thread id that differs from the process id means that the main thread is not the one
    // blamed.
    EXPECT_NE(e.threadId, misc.processId);
    const auto threads = dump.list<md::Thread>(md::kThreadListStream);
    ASSERT_EQ(threads.size(), 3u);
    int withRegisters = 0;
    for (const md::Thread& t : threads) {
        const auto flags = dump.at<std::uint32_t>(t.threadContext.rva + md::amd64::kContextFlags);
        // The silent thread still has a register record, but its flags mark it as unfilled. With
        // no stack pointer there is no stack to save either, hence three threads but two memory
        // ranges.
        if (flags == md::kAmd64ContextFlags) {
            ++withRegisters;
            EXPECT_GT(t.stack.memory.dataSize, 0u);
        } else {
            EXPECT_EQ(t.stack.memory.dataSize, 0u);
        }
    }
    EXPECT_EQ(withRegisters, 2);  // the crashing thread and the main thread
    EXPECT_EQ(dump.list<md::MemoryDescriptor>(md::kMemoryListStream).size(), 2u);
}

// Which events write a dump in which mode, and where they go after it.
TEST_F(CrashHandler, ModesDecideTheDumpAndEventsPassOnToPreviousHandlers)
{
    enum Event { Segv, PureCall, Abort };
    // Mode 0 writes a dump for a pure call but not for a SIGSEGV, mode 1 for both events tried
    // here, and mode 2 for none. The code column is compared only when a dump is expected.
    const struct {
        const char* name;
        int mode;
        Event event;
        bool previous;
        bool dump;
        std::uint64_t code;
    } cases[] = {
        {"m0segv", 0, Segv, true, false, 0},
        {"m0segvNoPrevious", 0, Segv, false, false, 0},
        {"m0pure", 0, PureCall, false, true, 0xC0000025u},
        {"m1pure", 1, PureCall, false, true, 0xC0000025u},
        {"m2segv", 2, Segv, false, false, 0},
        {"m2pure", 2, PureCall, true, false, 0},
        {"m2abort", 2, Abort, true, false, 0},
        {"m1abort", 1, Abort, false, true, 0xC000000Du},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto child = [&] {
            FakePlatform fake;
            useStateFolder(fake, state());
            // These go in before init(), so that it finds them as the handlers to chain to.
            if (c.previous) {
                installPrevious(SIGSEGV, previousSegvHandler);
                installPrevious(SIGABRT, previousAbortHandler);
                std::set_terminate(previousTerminate);
            }
            // The names are short enough to leave room for the terminator, which mbstowcs() would
            // omit if it filled the array.
            wchar_t folder[32];
            std::mbstowcs(folder, c.name, 32);
            TovaExceptionHandler::instance().init(folder, L"Sub", c.mode);
            // The null names must also leave the folders from the first call in place, since the
            // dump is looked for below them.
            TovaExceptionHandler::instance().init(nullptr, nullptr, c.mode);  // still chains to the previous ones
            if (c.event == Segv)
                writeThroughNull();
            if (c.event == PureCall)
                PureDerived();
            // Reached only for the Abort event; the other two have ended the process by now.
            std::abort();
        };
        // A pure call reaches the terminate handler before any abort, so it exits with 43 even
        // though a SIGABRT handler is installed as well.
        const int exitCode = c.event == Segv ? 42 : c.event == PureCall ? 43 : 44;
        // With no previous handler the default action applies, and an unhandled pure call dies by
        // SIGABRT like a plain abort.
        const int signal = c.event == Segv ? SIGSEGV : SIGABRT;
        if (c.previous)
            EXPECT_EXIT(child(), ::testing::ExitedWithCode(exitCode), "");
        else
            EXPECT_EXIT(child(), ::testing::KilledBySignal(signal), "");

        const QString path = findDump(state() + "/" + c.name + "/Sub");
        EXPECT_EQ(!path.isEmpty(), c.dump);
        if (c.dump) {
            MinidumpReader dump(path);
            ASSERT_TRUE(dump.has(md::kExceptionStream));
            const auto e = dump.at<md::ExceptionStream>(dump.streams.at(md::kExceptionStream).rva);
            // Both events that write a dump in this table end in SIGABRT, so only the extra code
            // distinguishes a pure call from an abort.
            EXPECT_EQ(e.exceptionRecord.exceptionCode, std::uint32_t(SIGABRT));
            EXPECT_EQ(e.exceptionRecord.exceptionInformation[0], c.code);
            EXPECT_EQ(dump.list<md::Thread>(md::kThreadListStream).size(), 1u);
        }
    }
}

TEST_F(CrashHandler, FolderThatCannotBeCreatedPassesTheCrashOn)
{
    // A plain file occupies the name of the dump folder, so creating the folder fails. The
    // previous handler must still get the crash, which exit code 42 proves.
    QFile blocker(state() + "/TovaDump");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EXIT(
        {
            FakePlatform fake;
            useStateFolder(fake, state());
            installPrevious(SIGSEGV, previousSegvHandler);
            TovaExceptionHandler::instance().init(nullptr, nullptr, 1);
            writeThroughNull();
        },
        ::testing::ExitedWithCode(42), "");
}

TEST_F(CrashHandler, DumpOnRequestHasNoExceptionAndOverwritesTheSameFile)
{
    // Checks made in the child cannot report to the parent's test, so failures are counted and
    // returned as the exit code. The default reporter path takes its folder from the faked process
    // path, and an empty or null path leaves the current one unchanged.
    EXPECT_EXIT(
        {
            FakePlatform fake;
            useStateFolder(fake, state());
            TovaExceptionHandler& handler = TovaExceptionHandler::instance();
            int failures = 0;
            failures += handler.createDumpFile(nullptr) ? 1 : 0;  // not configured yet
            handler.init(nullptr, nullptr, 1);
            failures += handler.reporterPath() == L"/opt/app/bugreport.exe" ? 0 : 1;
            handler.setReporterPath(L"");
            handler.setReporterPath(nullptr);
            failures += handler.reporterPath() == L"/opt/app/bugreport.exe" ? 0 : 1;
            handler.setReporterPath(L"/usr/bin/report");
            failures += handler.reporterPath() == L"/usr/bin/report" ? 0 : 1;
            failures += handler.createDumpFile(nullptr) ? 0 : 1;
            failures += handler.createDumpFile(nullptr) ? 0 : 1;
            ::_exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
    // Two dumps were requested; findDump() gives a path only if they went to a single process
    // folder.
    const QString path = findDump(state() + "/TovaDump");
    ASSERT_FALSE(path.isEmpty());
    MinidumpReader dump(path);
    ASSERT_TRUE(dump.valid);
    // No crash happened and null was passed, so the dump describes the threads but no exception.
    EXPECT_FALSE(dump.has(md::kExceptionStream));
    EXPECT_EQ(dump.list<md::Thread>(md::kThreadListStream).size(), 1u);
}
