/*
 * Feeds fixed text in the format of Linux system files to the parsers, then asks the real
 * LinuxPlatform about the machine running the test. The parsers take text rather than open files,
 * which lets odd and broken input be tried on any machine. The figures in the last test differ
 * from machine to machine, so there mostly relations between them are checked.
 */
#include <gtest/gtest.h>

#include "runtime/platform/linux/LinuxPlatform.h"

using namespace tova::platform;
using namespace tova::platform::linuxfiles;

TEST(LinuxFiles, MeminfoGivesBytesAndTheLoadInPercent)
{
    // A kB in this format is 1024 bytes. The load is the share that is not available: (16000000 -
    // 4000000) / 16000000 = 75 percent. The page file figures are memory plus swap: 16000000 +
    // 2000000 in total and 4000000 + 500000 free.
    MemoryFigures m;
    ASSERT_TRUE(parseMeminfo("MemTotal:       16000000 kB\nMemFree:  1000 kB\nMemAvailable:    4000000 kB\n"
                             "SwapTotal:       2000000 kB\nSwapFree:  500000 kB\n",
                             m));
    EXPECT_EQ(m.totalPhys, 16000000ull * 1024);
    EXPECT_EQ(m.availPhys, 4000000ull * 1024);
    EXPECT_EQ(m.memoryLoad, 75u);
    EXPECT_EQ(m.totalPageFile, 18000000ull * 1024);
    EXPECT_EQ(m.availPageFile, 4500000ull * 1024);

    // Without the kernel's estimate: free memory plus caches.
    ASSERT_TRUE(parseMeminfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 150 kB\n", m));
    // 100 + 50 + 150 = 300 kB are available, so 700 of 1000 kB are in use.
    EXPECT_EQ(m.availPhys, 300ull * 1024);
    EXPECT_EQ(m.memoryLoad, 70u);

    // A total of zero is refused like unreadable text, since the load is a share of it.
    for (const char* bad : {"", "MemTotal: abc kB\n", "MemTotal: 0 kB\n", "garbage"})
        EXPECT_FALSE(parseMeminfo(bad, m)) << bad;
}

TEST(LinuxFiles, OsReleaseNameAndMachine)
{
    EXPECT_EQ(osReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    // Without PRETTY_NAME the name and version are joined. Both quote styles are removed, and an
    // escaped quote loses its backslash.
    EXPECT_EQ(osReleaseName("NAME='Arch'\nVERSION=\"2024 \\\"rolling\\\"\"\n"), "Arch 2024 \"rolling\"");
    EXPECT_EQ(osReleaseName("# nothing\n=x\n"), "");
    EXPECT_TRUE(is64BitMachine("x86_64"));
    EXPECT_TRUE(is64BitMachine("aarch64"));
    EXPECT_FALSE(is64BitMachine("i686"));
    EXPECT_FALSE(is64BitMachine("armv7l"));
}

TEST(LinuxFiles, MountsAreDecodedAndClassified)
{
    const QList<MountEntry> mounts = parseMounts(
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "tmpfs /dev/shm tmpfs rw 0 0\n"
        "server:/x /mnt/with\\040space nfs4 rw 0 0\n"
        "/dev/sdb1 /media/usb vfat rw 0 0\n"
        "/dev/sr0 /mnt/cd iso9660 ro 0 0\n"
        "overlay / overlay rw 0 0\n"
        "odd /odd oddfs rw 0 0\n"
        "short line\n");
    // Nine lines give eight entries, because the last line has too few fields. The second mount on
    // / is kept as an entry of its own, not merged with the first.
    ASSERT_EQ(mounts.size(), 8);
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/with space");
    const DriveKind expected[] = {DriveKind::Fixed,     DriveKind::NoRootDir, DriveKind::RamDisk,
                                  DriveKind::Remote,    DriveKind::Removable, DriveKind::CdRom,
                                  DriveKind::Fixed,     DriveKind::Unknown};
    for (int i = 0; i < mounts.size(); ++i)
        EXPECT_EQ(driveKind(mounts[i]), expected[i]) << mounts[i].mountPoint.constData();
}

TEST(LinuxPlatform, AnswersForThisMachine)
{
    LinuxPlatform os;
    MemoryFigures m;
    ASSERT_TRUE(os.memory(m));
    EXPECT_GT(m.totalPhys, 0u);
    EXPECT_LE(m.availPhys, m.totalPhys);
    EXPECT_LE(m.memoryLoad, 100u);
    EXPECT_GT(m.availVirtual, 0u);
    EXPECT_GE(os.logicalProcessorCount(), 1);
    EXPECT_FALSE(os.operatingSystemName().isEmpty());
    EXPECT_EQ(os.is32BitApplication(), sizeof(void*) == 4);
    bool rootListed = false;
    for (const DriveFigures& d : os.drives())
        rootListed = rootListed || (d.root == "/" && d.sizesKnown && d.totalBytes > 0);
    EXPECT_TRUE(rootListed);
    // Empty only for a user without a password-database entry.
    const QString state = os.userStateFolder();
    EXPECT_TRUE(state.isEmpty() || (state.startsWith('/') && state.endsWith("/.local/state"))) << state.toStdString();
    // Even with the matching path the platform refuses to end its own process; otherwise the test
    // run would stop here.
    EXPECT_FALSE(os.terminateIfRunning(os.currentProcessId(), os.executablePath(os.currentProcessId())));
}
