#pragma once
// The operating-system services the runtime uses, behind one interface so that
// each system has its own implementation and tests can substitute fixed
// figures. Every query answers "nothing found" rather than failing loudly.

#include <cstdint>

#include <QList>
#include <QString>

namespace tova::platform {

struct MemoryFigures {
    unsigned int memoryLoad = 0;  // percent of physical memory in use
    std::uint64_t totalPhys = 0;  // bytes, as are the rest
    std::uint64_t availPhys = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availPageFile = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availVirtual = 0;
};

// Drive kinds, numbered as the drive-type codes the names are keyed by.
enum class DriveKind { Unknown = 0, NoRootDir = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct DriveFigures {
    DriveKind kind = DriveKind::Unknown;
    QString root;             // drive string or mount point
    bool sizesKnown = false;  // false when the free space could not be read
    std::uint64_t totalBytes = 0;
    std::uint64_t availBytes = 0;  // available to the caller
};

struct ProcessEntry {
    unsigned long id = 0;
    QString exeName;  // file name of the executable
};

class Platform {
public:
    virtual ~Platform() = default;

    // System facts.
    virtual bool memory(MemoryFigures& out) const = 0;
    virtual int logicalProcessorCount() const = 0;
    virtual bool is64BitSystem() const = 0;
    virtual bool is32BitApplication() const = 0;
    virtual bool isWow64() const = 0;
    virtual QString operatingSystemName() const = 0;
    // Whether the system was booted to give applications a larger user address
    // space; false where that cannot be known.
    virtual bool largeUserAddressSpace() const = 0;
    virtual QList<DriveFigures> drives() const = 0;

    // Processes.
    virtual QList<ProcessEntry> processes() const = 0;
    // Empty when the process cannot be opened.
    virtual QString executablePath(unsigned long id) const = 0;
    // Resident (working-set) bytes; false when the process cannot be opened.
    virtual bool residentBytes(unsigned long id, std::uint64_t& bytes) const = 0;
    // Terminates process `id` only while it still runs `path`.
    virtual bool terminateIfRunning(unsigned long id, const QString& path) const = 0;
    virtual unsigned long currentProcessId() const = 0;
    virtual bool samePath(const QString& a, const QString& b) const = 0;

    // The per-user folder that crash dumps go below.
    virtual QString userStateFolder() const = 0;
};

// The platform of this process.
const Platform& current();

// Replaces the platform (not owned) until restored; null restores the system's
// own. Returns the one that was in use. For tests.
const Platform* setCurrentForTesting(const Platform* platform);

}  // namespace tova::platform
