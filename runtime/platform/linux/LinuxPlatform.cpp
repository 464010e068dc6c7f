/*
 * Answers questions about the machine, its drives and its processes from the text files of /proc
 * and a few system calls. The members of LinuxPlatform read the text and hand it to the parsers in
 * linuxfiles, which touch no files themselves. A file that cannot be read arrives as empty text,
 * so a missing source and an unusable one take the same path, to a fallback or a failure result.
 * The figures are read afresh on each call and are snapshots: a process or mount may be gone by
 * the time the caller looks at it.
 */
#ifdef __linux__
#include "runtime/platform/linux/LinuxPlatform.h"

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <QDir>
#include <QFile>
#include <QMap>

namespace tova::platform {
namespace {

QByteArray readProcFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString procPath(unsigned long id, const char* entry)
{
    return QStringLiteral("/proc/%1/%2").arg(id).arg(QLatin1String(entry));
}

QString readLink(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(name.constData(), buffer.data(), buffer.size());
    // readlink() cuts a long target without reporting it and adds no terminator, so a result that
    // fills the buffer is treated as cut and refused.
    if (n <= 0 || std::size_t(n) >= buffer.size())
        return QString();
    return QFile::decodeName(QByteArray(buffer.data(), int(n)));
}

QString fileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The "Name:" line of /proc/<pid>/status: the kernel's short name of the
// process, used when its executable cannot be read.
QString statusName(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("Name:"))
            return QString::fromUtf8(line.mid(5).trimmed());
    }
    return QString();
}

std::uint64_t userAddressSpaceBytes()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return limit.rlim_cur;
    // Without a limit, 64-bit builds get 2^47 less one 4096-byte page, 140737488351232 bytes, and
    // 32-bit builds 3 GiB.
    return sizeof(void*) == 8 ? (std::uint64_t(1) << 47) - 4096 : std::uint64_t(3) << 30;
}

int pidfdOpen(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    // The same error an old kernel gives, so terminateIfRunning() needs only one fallback.
    errno = ENOSYS;
    return -1;
#endif
}

bool pidfdKill(int pidfd)
{
#ifdef SYS_pidfd_send_signal
    return ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0;
#else
    (void)pidfd;
    return false;
#endif
}

// The mount table writes a space as \040 and a backslash as \134, in octal. For My\040Disk the
// three digits give 32, and the loop steps over all four characters. A first digit above 3 would
// not fit a byte, so such text is copied as it is.
QByteArray unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

// Only matching outer quotes are removed. Inside double quotes a backslash makes the next
// character literal; inside single quotes it stays as text.
QByteArray unquote(QByteArray value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        const char quote = value.front();
        value = value.mid(1, value.size() - 2);
        if (quote == '"') {
            QByteArray out;
            for (int i = 0; i < value.size(); ++i) {
                if (value[i] == '\\' && i + 1 < value.size())
                    ++i;
                out.append(value[i]);
            }
            return out;
        }
    }
    return value;
}

}  // namespace

namespace linuxfiles {

// The first line with the key decides, even if its number is bad. "MemTotal: 16384 kB" splits into
// 16384 and kB and returns 16777216; without the unit the number is returned unscaled.
long long statusValueBytes(const QByteArray& text, const char* key)
{
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        const QList<QByteArray> parts = line.mid(prefix.size()).simplified().split(' ');
        bool ok = false;
        const long long value = parts.value(0).toLongLong(&ok);
        if (!ok || value < 0)
            return -1;
        const bool kib = parts.size() > 1 && parts[1].toLower() == "kb";
        return kib ? value * 1024 : value;
    }
    return -1;
}

// out is written only once MemTotal has been accepted, so memory() can fall back on a false
// result. With 8000 bytes in all and 3000 available, the load is (500000 + 4000) / 8000, which is
// 63.
bool parseMeminfo(const QByteArray& text, MemoryFigures& out)
{
    const long long total = statusValueBytes(text, "MemTotal");
    if (total <= 0)
        return false;
    long long avail = statusValueBytes(text, "MemAvailable");
    if (avail < 0) {
        // Kernels before 3.14 do not estimate it; free plus caches is the old rule.
        avail = 0;
        for (const char* key : {"MemFree", "Buffers", "Cached"})
            avail += std::max(0LL, statusValueBytes(text, key));
    }
    // Keeps total - avail from going negative before it is made unsigned.
    avail = std::min(avail, total);
    const long long swapTotal = std::max(0LL, statusValueBytes(text, "SwapTotal"));
    const long long swapFree = std::max(0LL, statusValueBytes(text, "SwapFree"));
    out.totalPhys = std::uint64_t(total);
    out.availPhys = std::uint64_t(avail);
    // The share of physical memory in use, rounded to the nearest percent.
    out.memoryLoad = unsigned((std::uint64_t(total - avail) * 100 + std::uint64_t(total) / 2) / std::uint64_t(total));
    // The commit limit: physical memory plus swap.
    out.totalPageFile = std::uint64_t(total + swapTotal);
    out.availPageFile = std::uint64_t(avail + swapFree);
    return true;
}

QString osReleaseName(const QByteArray& text)
{
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray& line : text.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith('#'))
            values.insert(line.left(eq).trimmed(), unquote(line.mid(eq + 1)));
    }
    QByteArray name = values.value("PRETTY_NAME");
    // NAME and VERSION stand in for a missing PRETTY_NAME; VERSION alone gives an empty result,
    // and operatingSystemName() then tries its next source.
    if (name.isEmpty()) {
        name = values.value("NAME");
        const QByteArray version = values.value("VERSION");
        if (!name.isEmpty() && !version.isEmpty())
            name += ' ' + version;
    }
    return QString::fromUtf8(name);
}

bool is64BitMachine(const QByteArray& machine)
{
    // s390x is 64-bit without saying so in its name; x86_64, aarch64 and ppc64le are caught by the
    // digits.
    return machine.contains("64") || machine == "s390x";
}

QList<MountEntry> parseMounts(const QByteArray& text)
{
    QList<MountEntry> mounts;
    for (const QByteArray& line : text.split('\n')) {
        // The split comes before unescaping: an escaped space in a mount point must not start a
        // new field.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        mounts.append({unescapeMountField(fields[0]), unescapeMountField(fields[1]), fields[2]});
    }
    return mounts;
}

// The order of the tests matters. Network and optical types are recognised before the mount point,
// so an NFS share under /media/ is Remote, while an ext4 volume there is Removable because the
// mount point is tested before the disk types.
DriveKind driveKind(const MountEntry& mount)
{
    static const QList<QByteArray> kernelTypes = {
        "proc", "sysfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs", "tracefs",
        "mqueue", "hugetlbfs", "pstore", "bpf", "configfs", "fusectl", "autofs", "binfmt_misc",
        "nsfs", "rpc_pipefs", "selinuxfs", "efivarfs", "devtmpfs", "squashfs", "fuse.gvfsd-fuse",
        "fuse.portal"};
    static const QList<QByteArray> remoteTypes = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "ceph", "glusterfs", "afs", "fuse.sshfs"};
    static const QList<QByteArray> diskTypes = {
        "ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs", "zfs", "overlay",
        "vfat", "exfat", "ntfs", "ntfs3", "fuseblk"};
    const QByteArray& type = mount.type;
    if (kernelTypes.contains(type))
        return DriveKind::NoRootDir;
    if (type == "tmpfs" || type == "ramfs")
        return DriveKind::RamDisk;
    if (type == "iso9660" || type == "udf")
        return DriveKind::CdRom;
    if (remoteTypes.contains(type))
        return DriveKind::Remote;
    if (mount.mountPoint.startsWith("/media/") || mount.mountPoint.startsWith("/run/media/"))
        return DriveKind::Removable;
    if (diskTypes.contains(type) || mount.source.startsWith("/dev/"))
        return DriveKind::Fixed;
    return DriveKind::Unknown;
}

}  // namespace linuxfiles

bool LinuxPlatform::memory(MemoryFigures& out) const
{
    out = MemoryFigures();
    if (!linuxfiles::parseMeminfo(readProcFile(QStringLiteral("/proc/meminfo")), out)) {
        struct sysinfo info {};
        if (::sysinfo(&info) != 0 || info.totalram == 0)
            return false;
        const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        out.totalPhys = info.totalram * unit;
        out.availPhys = (info.freeram + info.bufferram) * unit;
        out.memoryLoad = unsigned((out.totalPhys - out.availPhys) * 100 / out.totalPhys);
        out.totalPageFile = out.totalPhys + info.totalswap * unit;
        out.availPageFile = out.availPhys + info.freeswap * unit;
    }
    out.totalVirtual = userAddressSpaceBytes();
    const long long used = linuxfiles::statusValueBytes(readProcFile(QStringLiteral("/proc/self/status")), "VmSize");
    // Becomes 0 when VmSize is missing or has reached the total, so the subtraction cannot wrap.
    out.availVirtual = used >= 0 && std::uint64_t(used) < out.totalVirtual ? out.totalVirtual - std::uint64_t(used) : 0;
    return true;
}

int LinuxPlatform::logicalProcessorCount() const
{
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

bool LinuxPlatform::is64BitSystem() const
{
    struct utsname names {};
    return ::uname(&names) == 0 && linuxfiles::is64BitMachine(QByteArray(names.machine));
}

bool LinuxPlatform::is32BitApplication() const
{
    return sizeof(void*) == 4;
}

bool LinuxPlatform::isWow64() const
{
    return is32BitApplication() && is64BitSystem();
}

QString LinuxPlatform::operatingSystemName() const
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        const QString name = linuxfiles::osReleaseName(readProcFile(QString::fromLatin1(path)));
        if (!name.isEmpty())
            return name;
    }
    struct utsname names {};
    if (::uname(&names) != 0)
        return QString();
    return QString::fromUtf8(names.sysname) + QLatin1Char(' ') + QString::fromUtf8(names.release);
}

bool LinuxPlatform::largeUserAddressSpace() const
{
    // Linux has no boot switch that widens an application's address space; a
    // 32-bit process gets what the kernel was built with.
    return false;
}

QList<DriveFigures> LinuxPlatform::drives() const
{
    // A later mount on the same point hides the earlier one.
    QList<linuxfiles::MountEntry> visible;
    for (const linuxfiles::MountEntry& mount : linuxfiles::parseMounts(readProcFile(QStringLiteral("/proc/self/mounts")))) {
        if (linuxfiles::driveKind(mount) == DriveKind::NoRootDir)
            continue;
        // visible holds at most one entry per mount point, so one removal is enough; the newer
        // mount goes to the end.
        for (int i = 0; i < visible.size(); ++i) {
            if (visible[i].mountPoint == mount.mountPoint) {
                visible.removeAt(i);
                break;
            }
        }
        visible.append(mount);
    }
    QList<DriveFigures> drives;
    for (const linuxfiles::MountEntry& mount : visible) {
        DriveFigures drive;
        drive.kind = linuxfiles::driveKind(mount);
        drive.root = QFile::decodeName(mount.mountPoint);
        struct statvfs fs {};
        if (::statvfs(mount.mountPoint.constData(), &fs) == 0) {
            drive.sizesKnown = true;
            drive.totalBytes = std::uint64_t(fs.f_blocks) * fs.f_frsize;
            // f_bavail leaves out the blocks reserved for root; both counts are in units of
            // f_frsize.
            drive.availBytes = std::uint64_t(fs.f_bavail) * fs.f_frsize;
        }
        drives.append(drive);
    }
    return drives;
}

QList<ProcessEntry> LinuxPlatform::processes() const
{
    QList<ProcessEntry> list;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const unsigned long id = entry.toULong(&ok);
        if (!ok || id == 0)
            continue;
        // A process that ends during the listing yields no name from either source and is left
        // out.
        QString name = fileNamePart(executablePath(id));
        if (name.isEmpty())
            name = statusName(readProcFile(procPath(id, "status")));
        if (!name.isEmpty())
            list.append({id, name});
    }
    return list;
}

QString LinuxPlatform::executablePath(unsigned long id) const
{
    return readLink(procPath(id, "exe"));
}

bool LinuxPlatform::residentBytes(unsigned long id, std::uint64_t& bytes) const
{
    const QByteArray status = readProcFile(procPath(id, "status"));
    if (status.isEmpty())
        return false;
    // Kernel threads have no resident set of their own.
    bytes = std::uint64_t(std::max(0LL, linuxfiles::statusValueBytes(status, "VmRSS")));
    return true;
}

bool LinuxPlatform::terminateIfRunning(unsigned long id, const QString& path) const
{
    // ID 0 would make kill() signal the caller's whole process group, and a value above 0x7fffffff
    // would turn negative as a pid_t and name a group.
    if (id == 0 || id == currentProcessId() || id > 0x7fffffffUL)
        return false;
    // Held from before the check, the descriptor names this very process, so a
    // process that ends and whose ID is reused in between is never signalled.
    const int pidfd = pidfdOpen(pid_t(id));
    // ENOSYS means there are no process descriptors here, and kill() by ID is used instead; any
    // other error, such as a process that has ended, stops here.
    if (pidfd < 0 && errno != ENOSYS)
        return false;
    bool killed = false;
    // An unreadable link gives an empty path, which samePath() refuses, so a process that cannot
    // be identified is left running.
    if (samePath(executablePath(id), path))
        killed = pidfd >= 0 ? pidfdKill(pidfd) : ::kill(pid_t(id), SIGKILL) == 0;
    if (pidfd >= 0)
        ::close(pidfd);
    return killed;
}

unsigned long LinuxPlatform::currentProcessId() const
{
    return static_cast<unsigned long>(::getpid());
}

// Compares cleaned text only: /opt//x/../y equals /opt/y, but symbolic links are not resolved.
bool LinuxPlatform::samePath(const QString& a, const QString& b) const
{
    // Linux file names are case-sensitive: another case is another file.
    return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

QString LinuxPlatform::userStateFolder() const
{
    // The home folder from the password database, not from the environment.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when it has no suggestion, and 16384 bytes are used then. The strings in
    // entry point into this buffer.
    std::vector<char> buffer(std::size_t(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A user without an entry is reported as success with found left null, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return QString();
    return QFile::decodeName(found->pw_dir) + QStringLiteral("/.local/state");
}

}  // namespace tova::platform
#endif
