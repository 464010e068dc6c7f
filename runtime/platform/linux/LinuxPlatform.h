#pragma once
// The platform services on Linux: /proc, sysinfo, uname, the os-release file,
// the mount table with statvfs, and signals for ending processes.

#include <QByteArray>

#include "runtime/platform/Platform.h"

namespace tova::platform {

class LinuxPlatform : public Platform {
public:
    bool memory(MemoryFigures& out) const override;
    int logicalProcessorCount() const override;
    bool is64BitSystem() const override;
    bool is32BitApplication() const override;
    bool isWow64() const override;
    QString operatingSystemName() const override;
    bool largeUserAddressSpace() const override;
    QList<DriveFigures> drives() const override;

    QList<ProcessEntry> processes() const override;
    QString executablePath(unsigned long id) const override;
    bool residentBytes(unsigned long id, std::uint64_t& bytes) const override;
    bool terminateIfRunning(unsigned long id, const QString& path) const override;
    unsigned long currentProcessId() const override;
    bool samePath(const QString& a, const QString& b) const override;

    QString userStateFolder() const override;
};

// The parsers behind the services, over the text of the files they read.
namespace linuxfiles {

// /proc/meminfo; false when MemTotal is missing.
bool parseMeminfo(const QByteArray& text, MemoryFigures& out);
// A "Key:  value kB" line's value in bytes, or -1.
long long statusValueBytes(const QByteArray& text, const char* key);
// The display name from an os-release file, empty when it names none.
QString osReleaseName(const QByteArray& text);
// Whether a machine name (uname -m) is a 64-bit architecture.
bool is64BitMachine(const QByteArray& machine);

struct MountEntry {
    QByteArray source, mountPoint, type;
};
// /proc/self/mounts, with the octal escapes of the fields decoded.
QList<MountEntry> parseMounts(const QByteArray& text);
// The drive kind of a mount; NoRootDir for kernel file systems that hold no
// user data and are not listed as drives.
DriveKind driveKind(const MountEntry& mount);

}  // namespace linuxfiles
}  // namespace tova::platform
