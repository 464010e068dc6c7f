/*
 * Replaces the current platform with an object whose answers come from public fields, so a test
 * sets a field and the code under test sees it at its next query. The constructor swaps the object
 * in and keeps the previous one, and the destructor puts that one back, so nested fakes must end
 * in reverse order of creation. Two mutable fields work the other way and record what was asked or
 * ended.
 */
#pragma once
// A platform with fixed figures, installed for the life of the object.

#include <QMap>

#include "runtime/platform/Platform.h"

namespace tova::testing {

class FakePlatform : public platform::Platform {
public:
    FakePlatform() : m_previous(platform::setCurrentForTesting(this)) {}
    ~FakePlatform() override { platform::setCurrentForTesting(m_previous); }
    // A copy would hold the same previous platform and restore it a second time, perhaps while the
    // first object is still in use.
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // The figures are written even when memoryKnown is false, so a caller has to go by the result.
    bool memory(platform::MemoryFigures& out) const override
    {
        out = figures;
        return memoryKnown;
    }
    int logicalProcessorCount() const override { return processors; }
    bool is64BitSystem() const override { return system64; }
    bool is32BitApplication() const override { return application32; }
    bool isWow64() const override { return application32 && system64; }
    QString operatingSystemName() const override { return osName; }
    bool largeUserAddressSpace() const override
    {
        ++largeMemoryQueries;
        return largeMemory;
    }
    QList<platform::DriveFigures> drives() const override { return driveList; }

    QList<platform::ProcessEntry> processes() const override { return processList; }
    QString executablePath(unsigned long id) const override { return paths.value(id); }
    bool residentBytes(unsigned long id, std::uint64_t& bytes) const override
    {
        // An id without an entry counts as unreadable, and bytes keeps its old value.
        if (!resident.contains(id))
            return false;
        bytes = resident.value(id);
        return true;
    }
    bool terminateIfRunning(unsigned long id, const QString& path) const override
    {
        // No process is ended: a match just adds the id to terminated. An unknown id yields an
        // empty path, which samePath refuses even against another empty one.
        if (!samePath(paths.value(id), path))
            return false;
        terminated.append(id);
        return true;
    }
    unsigned long currentProcessId() const override { return selfId; }
    bool samePath(const QString& a, const QString& b) const override { return !a.isEmpty() && a == b; }
    QString userStateFolder() const override { return stateFolder; }

    platform::MemoryFigures figures;
    bool memoryKnown = true;
    int processors = 4;
    bool system64 = true;
    bool application32 = false;
    bool largeMemory = false;
    mutable int largeMemoryQueries = 0;
    QString osName = QStringLiteral("Test OS 1");
    QList<platform::DriveFigures> driveList;
    QList<platform::ProcessEntry> processList;
    QMap<unsigned long, QString> paths;
    QMap<unsigned long, std::uint64_t> resident;
    mutable QList<unsigned long> terminated;
    unsigned long selfId = 1;
    QString stateFolder;

private:
    // Declared last, so it is initialised after the fields above and the fake is installed only
    // once they hold their values.
    const platform::Platform* m_previous;
};

}  // namespace tova::testing
