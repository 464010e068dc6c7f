/*
 * Drives TovaSysStatusInfo with a fake platform and small INI files and checks the thresholds and
 * cache sizes it derives. InitSysStatus comes before the getters that depend on settings; it reads
 * the sections for the system and application width and fills gaps with defaults. Unless the size
 * is fixed, GetProjectDBCache compares the cache levels with the margin x, which is available
 * memory in MB minus MaxMemBaseLine. MemoryoOverflow combines memory load, available memory and
 * the state of a database.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/db/Database.h"
#include "runtime/FakePlatform.h"
#include "tova/TovaSysStatusInfo.h"

using tova::TovaSysStatusInfo;
using tova::testing::FakePlatform;

namespace {

// The fake is a member, so it is installed before a test body builds its TovaSysStatusInfo and is
// removed when the fixture is destroyed.
class SysStatus : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Sets available memory alone and leaves the load as it is. Shifting by 20 turns MB into
    // bytes.
    void setAvailableMB(std::uint64_t mb) { fake.figures.availPhys = mb << 20; }
    // Each text in a file of its own: QSettings caches a file by path, size and
    // modification time, so rewriting one in place could be read stale.
    QString writeIni(const QByteArray& text)
    {
        const QString path = m_dir.path() + QStringLiteral("/status%1.ini").arg(++m_files);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    QString missing() const { return m_dir.path() + "/none.ini"; }

    FakePlatform fake;
    QTemporaryDir m_dir;
    int m_files = 0;
};

}  // namespace

TEST_F(SysStatus, WithoutAFileTheBaselineFollowsAvailableMemory)
{
    setAvailableMB(1500);
    TovaSysStatusInfo info;
    info.InitSysStatus(missing());
    EXPECT_EQ(info.memPercentageBaseLine(), 60);
    // Without a file the baseline adapts to memory: 450 is 30 percent of the 1500 MB available.
    // That leaves 1500 - 450 = 1050 for the cache choice below.
    EXPECT_EQ(info.maxMemBaseLine(), 450);
    EXPECT_EQ(info.systemAvailPhysBaseLine(), 2);
    EXPECT_EQ(info.cacheLevels(), (QMap<int, int>{{1024, 100}, {1536, 150}, {2048, 300}, {2560, 400}}));
    EXPECT_EQ(info.GetProjectDBCache(), 100);  // x = 1050: only the first level lies below

    // The width is changed before a new object is built. On a 32-bit system the baselines are 100
    // and 0 here, even with 4000 MB available.
    fake.system64 = false;
    setAvailableMB(4000);
    TovaSysStatusInfo small;
    small.InitSysStatus(QString());
    EXPECT_EQ(small.maxMemBaseLine(), 100);
    EXPECT_EQ(small.systemAvailPhysBaseLine(), 0);
}

TEST_F(SysStatus, UpperLevelsDependOnSystemApplicationAndBootFlag)
{
    // Both system sections hold the same values, and so do both application sections, so different
    // results come from the flags alone.
    const QString path = writeIni("[System32]\nMaxMemBaseLine=600\n[System64]\nMaxMemBaseLine=600\n"
                                  "[Application32]\nCacheLevel1=1024:100\nCacheLevel2=2048:300\n"
                                  "[Application64]\nCacheLevel1=1024:100\nCacheLevel2=2048:300\n");
    setAvailableMB(3000);  // x = 2400
    // With x = 2400 both levels lie below, so 300 is the usual result. Just the second row stays
    // at 100: a 32-bit system, a 64-bit application and no boot flag. On a 64-bit system the flag
    // is not asked for.
    const struct {
        bool system64, application32, largeMemory;
        int expected;
        bool asksBoot;
    } cases[] = {
        {false, true, false, 300, true},  // reads Application32; the boot flag is asked first
        {false, false, false, 100, true},
        {false, false, true, 300, true},
        {true, false, false, 300, false},
    };
    for (const auto& c : cases) {
        fake.system64 = c.system64;
        fake.application32 = c.application32;
        fake.largeMemory = c.largeMemory;
        // Cleared before the object is built, so a query made by its constructor counts too.
        fake.largeMemoryQueries = 0;
        TovaSysStatusInfo info;
        EXPECT_EQ(info.is32BitApplication(), c.application32);
        info.InitSysStatus(path);
        EXPECT_EQ(info.GetProjectDBCache(), c.expected) << c.system64 << c.application32 << c.largeMemory;
        EXPECT_EQ(fake.largeMemoryQueries > 0, c.asksBoot);
    }
}

TEST_F(SysStatus, CacheLevelScanSkipsBadEntriesAndStopsAtTheFirstGap)
{
    TovaSysStatusInfo info;
    info.InitSysStatus(writeIni("[Application64]\nCacheLevel1=1024:100\nCacheLevel2=abc\nCacheLevel3=2048:300\n"
                                "CacheLevel4=1:2:3\nCacheLevel5=3000:5\nCacheLevel8=4000:9\n"
                                "CacheLevel6=2048:350\n"));
    // Levels 2 and 4 are malformed and skipped. Level 6 replaces the 300 of level 3, because both
    // have the key 2048. The missing level 7 ends the scan, so 8 is not read. The numbers decide
    // the order, not the position of the lines in the file.
    EXPECT_EQ(info.cacheLevels(), (QMap<int, int>{{1024, 100}, {2048, 350}, {3000, 5}}));
}

TEST_F(SysStatus, FixedCacheAndUnreadableValues)
{
    setAvailableMB(100);
    TovaSysStatusInfo info;
    info.InitSysStatus(writeIni("[System64]\nMemPercentageBaseLine=abc\nSystemAvailPhysBaseLine=7\n"
                                "[Application64]\nFixedProjectDBCache=true\nProjectDBCacheSize=512\n"));
    // A value that is present but unreadable becomes 0, unlike an absent one, which would give the
    // default of 60.
    EXPECT_EQ(info.memPercentageBaseLine(), 0);
    EXPECT_EQ(info.maxMemBaseLine(), 600);  // absent: the default, not adapted to memory
    EXPECT_EQ(info.systemAvailPhysBaseLine(), 7);
    EXPECT_TRUE(info.cacheLevels().isEmpty());
    // A fixed size is returned as it stands, although only 100 MB are available and no levels
    // exist.
    EXPECT_EQ(info.GetProjectDBCache(), 512);

    // Initialising the same object again replaces what the earlier file set, so neither the fixed
    // flag nor the 512 survives.
    info.InitSysStatus(writeIni("[Application64]\nFixedProjectDBCache=abc\nProjectDBCacheSize=x\n"));
    EXPECT_FALSE(info.isFixedProjectDBCache());
    EXPECT_EQ(info.projectDBCacheSize(), 0);

    // Not an INI file at all: nothing is read, nothing breaks.
    info.InitSysStatus(writeIni(QByteArray("\x00\xff[\n=\n\x01", 7)));
    // The default is back, which shows that the 0 from the first file does not linger.
    EXPECT_EQ(info.memPercentageBaseLine(), 60);
    EXPECT_TRUE(info.cacheLevels().isEmpty());
}

TEST_F(SysStatus, SmallCacheSizesScaleWithTheMargin)
{
    setAvailableMB(2000);  // x = 2000 - 600 = 1400
    TovaSysStatusInfo info;
    // Both levels lie below x = 1400, so they are applied in ascending order and the second one
    // works on the result of the first.
    info.InitSysStatus(writeIni("[System64]\nMaxMemBaseLine=600\n[Application64]\nProjectDBCacheSize=5\n"
                                "CacheLevel1=1000:3\nCacheLevel2=1200:7\n"));
    // 5 is not above 10: 3 * 1400 * 0.1 = 420, then 420 > 10 takes 7.
    EXPECT_EQ(info.GetProjectDBCache(), 7);
    info.InitSysStatus(writeIni("[System64]\nMaxMemBaseLine=600\n[Application64]\nProjectDBCacheSize=5\n"
                                "CacheLevel1=1000:-1\n"));
    // -1 * 1400 * 0.1 = -140: a negative level is scaled like any other and not raised to zero.
    EXPECT_EQ(info.GetProjectDBCache(), -140);
}

TEST_F(SysStatus, ExtremeBaselinesDoNotOverflowTheMargin)
{
    setAvailableMB(2000);
    TovaSysStatusInfo info;
    // 2000 + 2^31 MB of margin: every level lies below it.
    info.InitSysStatus(writeIni("[System64]\nMaxMemBaseLine=-2147483648\n[Application64]\nProjectDBCacheSize=50\n"
                                "CacheLevel1=1000:120\nCacheLevel2=1400:130\n"));
    // Written as a difference because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(info.maxMemBaseLine(), -2147483647 - 1);
    // The starting size of 50 is above 10, so level sizes are taken unscaled: first 120, then 130.
    // A margin computed in 32 bits could not hold 2000 + 2147483648.
    EXPECT_EQ(info.GetProjectDBCache(), 130);
}

TEST_F(SysStatus, MemoryOverflowNeedsAnIdleDatabaseWithExternalData)
{
    auto db = CDatabase::Open(m_dir.path() + "/project.db", CDatabase::OpenOrCreate);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->CreateTable("Walls", {"Name"}));
    // The overflow reports expected below depend on this: a database without external data would
    // give false throughout.
    ASSERT_TRUE(db->HoldsExternalMemoryData());
    setAvailableMB(1024);
    fake.figures.memoryLoad = 80;
    TovaSysStatusInfo info;
    info.InitSysStatus(writeIni("[System64]\nMemPercentageBaseLine=70\nSystemAvailPhysBaseLine=1\n"));

    EXPECT_FALSE(info.MemoryoOverflow(nullptr, -1, 0));
    // -1 takes the configured limit of 70 percent, which the load of 80 exceeds. The 1024 MB
    // available are just within the baseline of 1 GB, while the 1025 MB tried further down are
    // not.
    EXPECT_TRUE(info.MemoryoOverflow(db.get(), -1, 0));
    // An explicit limit replaces the configured one, and a load of 80 does not reach 81.
    EXPECT_FALSE(info.MemoryoOverflow(db.get(), 81, 0));
    EXPECT_FALSE(info.MemoryoOverflow(db.get(), -1, -1));  // 600 MB of external data needed
    EXPECT_FALSE(info.MemoryoOverflow(db.get(), -1, -5));  // read as a huge unsigned limit
    setAvailableMB(1025);
    EXPECT_FALSE(info.MemoryoOverflow(db.get(), -1, 0));
    setAvailableMB(1024);
    ASSERT_TRUE(db->BeginTransaction());
    // The same figures gave true before. The open transaction alone makes the difference, because
    // the database is no longer idle.
    EXPECT_FALSE(info.MemoryoOverflow(db.get(), -1, 0));
    ASSERT_TRUE(db->CommitTransaction());

    // A 32-bit system takes 55 percent and 100 MB for -1.
    fake.system64 = false;
    TovaSysStatusInfo small;
    small.InitSysStatus(writeIni("[System32]\nMemPercentageBaseLine=90\nSystemAvailPhysBaseLine=1\n"));
    // The load is read at each call, so it can change after InitSysStatus. 56 lies above the
    // built-in 55 and 54 below it; with the 90 from the file, neither would count as an overflow.
    fake.figures.memoryLoad = 56;
    EXPECT_TRUE(small.MemoryoOverflow(db.get(), -1, 0));
    EXPECT_FALSE(small.MemoryoOverflow(db.get(), -1, -1));
    fake.figures.memoryLoad = 54;
    EXPECT_FALSE(small.MemoryoOverflow(db.get(), -1, 0));
}

TEST_F(SysStatus, DiskInfoNamesEachDriveWithItsSizes)
{
    fake.driveList = {{tova::platform::DriveKind::Fixed, "/", true, 10ull << 30, 5ull << 30},
                      {tova::platform::DriveKind::Remote, "/mnt/share", false, 0, 0},
                      {tova::platform::DriveKind::CdRom, "/media/cd", true, 1536ull << 10, 0}};
    TovaSysStatusInfo info;
    // The count goes both ways: coming in as 0 it keeps the list empty, and coming in as 26 it
    // goes out as the 3 drives found.
    unsigned long count = 0;
    QStringList list;
    info.GetDiskInfo(count, list);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(list.isEmpty());
    count = 26;
    info.GetDiskInfo(count, list);
    EXPECT_EQ(count, 3u);
    // Total and free size stand in MB on either side of the @: 10 << 30 bytes are 10240 MB, and
    // 1536 << 10 bytes are 1.5 MB. Unknown sizes leave both sides empty, whereas a known size of 0
    // is printed.
    EXPECT_EQ(list, (QStringList{QString::fromUtf8("本地磁盘(/):10240@5120"), QString::fromUtf8("网络磁盘(/mnt/share):@"),
                                 QString::fromUtf8("DVD驱动器(/media/cd):1.5@0")}));
}

TEST_F(SysStatus, SystemFactsComeFromThePlatform)
{
    fake.processors = 12;
    fake.system64 = true;
    fake.application32 = true;
    fake.figures.memoryLoad = 37;
    TovaSysStatusInfo info;
    short processors = 0;
    info.GetCpuInfo(processors);
    EXPECT_EQ(processors, 12);
    EXPECT_EQ(info.processorCount(), 12);
    EXPECT_EQ(info.systemName(), "Test OS 1");
    // The fake derives this from the two flags set above: a 32-bit application on a 64-bit system.
    EXPECT_EQ(info.IsWow64(), 1);
    EXPECT_EQ(info.GetMemoryPercentage(), 37);
    EXPECT_EQ(info.GetMemoryStatus().dwLength, 64u);
    // The limit of 3 GB is exclusive: 3071 MB meets the condition and 3072 MB does not.
    setAvailableMB(3071);
    EXPECT_TRUE(info.AutoCheckUseCondition());
    setAvailableMB(3072);
    EXPECT_FALSE(info.AutoCheckUseCondition());
}

TEST(SysStatusInstance, OneInstanceForTheProcess)
{
    // There is no fixture and hence no fake in this test, so the instance is compared with the
    // real process, whose pointer size tells its width.
    TovaSysStatusInfo* info = TovaSysStatusInfo::getInstance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TovaSysStatusInfo::getInstance(), info);
    EXPECT_FALSE(info->isEnabledLargeMemory());
    EXPECT_EQ(info->is32BitApplication(), sizeof(void*) == 4);
}
