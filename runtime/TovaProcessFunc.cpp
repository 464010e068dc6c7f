/*
 * Finds, measures and ends processes through the process list of the current platform. Names are
 * matched as substrings of the executable's file name, without regard to case in
 * getProcessIDList() and with it elsewhere.
 */
#include "tova/TovaProcessFunc.h"

#include <cstdint>

#include "platform/common/FileName.h"
#include "runtime/platform/Platform.h"

namespace tova {
namespace {

const platform::Platform& os()
{
    return platform::current();
}

}  // namespace

// "tova" also finds "TovaViewer", and an empty name matches every process.
QList<unsigned long> TovaProcessFunc::getProcessIDList(const QString& name)
{
    QList<unsigned long> ids;
    for (const platform::ProcessEntry& entry : os().processes()) {
        if (entry.exeName.contains(name, Qt::CaseInsensitive) && !ids.contains(entry.id))
            ids.append(entry.id);
    }
    return ids;
}

// Processes whose path cannot be read are left out, while two running copies of one program list
// its path twice.
QStringList TovaProcessFunc::getPathByName(const QString& name)
{
    QStringList paths;
    for (const platform::ProcessEntry& entry : os().processes()) {
        if (!entry.exeName.contains(name, Qt::CaseSensitive))
            continue;
        const QString path = os().executablePath(entry.id);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

QString TovaProcessFunc::getNameByID(unsigned long id)
{
    return extractFileName(os().executablePath(id));
}

// In whole KB, rounded down: 1536 bytes give 1. An unreadable process gives 0.
unsigned long long TovaProcessFunc::getMemoryInfo(unsigned long id)
{
    std::uint64_t bytes = 0;
    return os().residentBytes(id, bytes) ? bytes >> 10 : 0;
}

unsigned long long TovaProcessFunc::getMemoryInfo(const QString& name)
{
    unsigned long long total = 0;
    for (unsigned long id : getProcessIDList(name)) {
        if (id != 0)
            total += getMemoryInfo(id);
    }
    return total;
}

// The file name only preselects; terminateIfRunning() then checks the full path, so a namesake in
// another folder keeps running. The calling process is passed over. True means at least one
// process was ended.
bool TovaProcessFunc::killProcessByAbPath(const QString& path)
{
    const QString fileName = extractFileName(path);
    if (fileName.isEmpty())
        return false;
    const unsigned long self = os().currentProcessId();
    bool killed = false;
    for (const platform::ProcessEntry& entry : os().processes()) {
        if (entry.id == self || !entry.exeName.contains(fileName, Qt::CaseSensitive))
            continue;
        if (os().terminateIfRunning(entry.id, path))
            killed = true;
    }
    return killed;
}

bool TovaProcessFunc::isProcessRunning(wchar_t* name)
{
    return name && isProcessRunning(QString::fromWCharArray(name));
}

// Leaves out the calling process, so a program asking for its own name learns about other
// instances.
bool TovaProcessFunc::isProcessRunning(const QString& name)
{
    const unsigned long self = os().currentProcessId();
    for (const platform::ProcessEntry& entry : os().processes()) {
        if (entry.id != self && entry.exeName.contains(name, Qt::CaseSensitive))
            return true;
    }
    return false;
}

// The pointer is the process ID itself in pointer form and must not be dereferenced.
void* TovaProcessFunc::getCurrentID()
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(os().currentProcessId()));
}

}  // namespace tova
