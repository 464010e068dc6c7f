/*
 * Tests the process functions first on a FakePlatform with a fixed process list and then on real
 * child processes. Names are matched without their .exe ending, and whether letter case counts
 * depends on the function. Ending a process goes by its full path instead of its name and leaves
 * the calling process alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "runtime/FakePlatform.h"
#include "tova/TovaProcessFunc.h"

using tova::TovaProcessFunc;
using tova::testing::FakePlatform;

namespace {

// A process list with this process (1), a twice-listed process and two
// executables of one name in different folders.
void fillProcesses(FakePlatform& fake)
{
    fake.selfId = 1;
    // Process 7 is listed twice to show whether results drop duplicates, 8 and 9 share a name but
    // not a folder, and 0 has no path.
    fake.processList = {{1, "tova_tests"}, {7, "Modeller.exe"}, {7, "Modeller.exe"},
                        {8, "modeller.exe"}, {9, "modeller.exe"}, {0, "System Idle"}};
    fake.paths = {{1, "/opt/t/tova_tests"}, {7, "/opt/a/Modeller.exe"}, {8, "/opt/a/modeller.exe"},
                  {9, "/opt/b/modeller.exe"}};
    // The extra 1023 bytes check that sizes round down to whole KiB. Process 9 has no entry and so
    // counts as unreadable, while 0 has one that a sum by name must leave out.
    fake.resident = {{7, 4096 * 1024 + 1023}, {8, 2048}, {0, 1 << 20}};
}

}  // namespace

TEST(TovaProcessFunc, NameMatchingFollowsEachFunctionsCaseRule)
{
    FakePlatform fake;
    fillProcesses(fake);
    // The id list ignores case and holds 7 once. The path list goes by exact case, so the
    // Modeller.exe of process 7 is absent from the next result.
    EXPECT_EQ(TovaProcessFunc::getProcessIDList("MODELLER"), (QList<unsigned long>{7, 8, 9}));
    EXPECT_EQ(TovaProcessFunc::getPathByName("modeller"), (QStringList{"/opt/a/modeller.exe", "/opt/b/modeller.exe"}));
    EXPECT_TRUE(TovaProcessFunc::isProcessRunning(QStringLiteral("Modeller")));
    EXPECT_FALSE(TovaProcessFunc::isProcessRunning(QStringLiteral("MODELLER")));
    wchar_t wide[] = L"modeller";
    EXPECT_TRUE(TovaProcessFunc::isProcessRunning(wide));
    // The cast picks the wide-string overload, where null counts as not running.
    EXPECT_FALSE(TovaProcessFunc::isProcessRunning(static_cast<wchar_t*>(nullptr)));
    // Only this process runs the test executable.
    EXPECT_FALSE(TovaProcessFunc::isProcessRunning(QStringLiteral("tova_tests")));
}

TEST(TovaProcessFunc, MemoryIsInKibAndSkipsUnreadableProcesses)
{
    FakePlatform fake;
    fillProcesses(fake);
    // The ul suffix picks the lookup by id, whereas a QString argument sums over the processes of
    // that name.
    EXPECT_EQ(TovaProcessFunc::getMemoryInfo(7ul), 4096u);
    EXPECT_EQ(TovaProcessFunc::getMemoryInfo(9ul), 0u);
    // 7 counted once although listed twice, 9 unreadable, process 0 skipped.
    EXPECT_EQ(TovaProcessFunc::getMemoryInfo(QStringLiteral("modeller")), 4096u + 2u);
    EXPECT_EQ(TovaProcessFunc::getNameByID(9), "modeller.exe");
    EXPECT_EQ(TovaProcessFunc::getNameByID(42), "");
}

TEST(TovaProcessFunc, KillTouchesOnlyOtherProcessesOfTheExactPath)
{
    FakePlatform fake;
    fillProcesses(fake);
    EXPECT_TRUE(TovaProcessFunc::killProcessByAbPath("/opt/b/modeller.exe"));
    // Process 8 has the same file name in another folder and must not be touched.
    EXPECT_EQ(fake.terminated, (QList<unsigned long>{9}));
    fake.terminated.clear();
    // Refused because this path belongs to process 1, which the fake reports as the caller itself.
    EXPECT_FALSE(TovaProcessFunc::killProcessByAbPath("/opt/t/tova_tests"));
    EXPECT_FALSE(TovaProcessFunc::killProcessByAbPath("/opt/c/modeller.exe"));
    EXPECT_FALSE(TovaProcessFunc::killProcessByAbPath(""));
    EXPECT_TRUE(fake.terminated.isEmpty());
}

// Two copies of one executable in different folders, run for real.
TEST(TovaProcessFunc, RealProcessesAreFoundMeasuredAndKilledByPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The PID keeps parallel test runs apart. With three or more digits it also makes the name
    // longer than the 15 characters Linux keeps as the short name of a process, so a lookup based
    // on that alone would return it cut off.
    const QString name = QStringLiteral("tova_sleeper_%1").arg(QCoreApplication::applicationPid());
    QStringList exes;
    for (const char* sub : {"a", "b"}) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(sub));
        const QString exe = dir.path() + "/" + sub + "/" + name;
        // QFile::copy carries the permissions over, so the copy can be executed.
        ASSERT_TRUE(QFile::copy("/bin/sleep", exe));
        exes << exe;
    }
    QProcess first, second;
    first.start(exes[0], {"30"});
    second.start(exes[1], {"30"});
    // The ids may be read only after this wait, because processId() gives 0 while a process is not
    // running.
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(second.waitForStarted());
    const unsigned long firstId = static_cast<unsigned long>(first.processId());
    const unsigned long secondId = static_cast<unsigned long>(second.processId());

    const QList<unsigned long> ids = TovaProcessFunc::getProcessIDList(name.toUpper());
    EXPECT_TRUE(ids.contains(firstId) && ids.contains(secondId));
    // The upper-case name that just found both ids matches no path, since this lookup respects
    // case.
    EXPECT_TRUE(TovaProcessFunc::getPathByName(name.toUpper()).isEmpty());
    const QStringList paths = TovaProcessFunc::getPathByName(name);
    EXPECT_TRUE(paths.contains(exes[0]) && paths.contains(exes[1]));
    EXPECT_EQ(TovaProcessFunc::getNameByID(firstId), name);
    EXPECT_GT(TovaProcessFunc::getMemoryInfo(firstId), 0u);
    EXPECT_TRUE(TovaProcessFunc::isProcessRunning(name));

    EXPECT_TRUE(TovaProcessFunc::killProcessByAbPath(exes[0]));
    // The process ends some time after the request, hence a wait of up to 10 seconds. The other
    // child, with the same name, must still be running afterwards.
    EXPECT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(second.state(), QProcess::Running);
    // Another letter case names another file here.
    EXPECT_FALSE(TovaProcessFunc::killProcessByAbPath(dir.path() + "/B/" + name));
    EXPECT_EQ(second.state(), QProcess::Running);
    second.kill();
    second.waitForFinished();

    // Lies above the highest PID that Linux hands out, so no process can have it.
    const unsigned long beyondAnyPid = 0x7ffffff0ul;
    EXPECT_EQ(TovaProcessFunc::getNameByID(beyondAnyPid), "");
    EXPECT_EQ(TovaProcessFunc::getMemoryInfo(beyondAnyPid), 0u);
}
