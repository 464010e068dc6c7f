#pragma once
// Queries over the running processes: find them by executable name, read their
// executable paths and memory use, end those running a given executable.

#include <QList>
#include <QString>
#include <QStringList>
#include "tova/Export.h"

namespace tova {

class TOVA_API TovaProcessFunc {
public:
    TovaProcessFunc& operator=(const TovaProcessFunc&) { return *this; }

    // IDs of processes whose executable name contains `name`, ignoring case.
    static QList<unsigned long> getProcessIDList(const QString& name);
    // Executable paths of processes whose executable name contains `name`.
    static QStringList getPathByName(const QString& name);
    // Empty when the process cannot be opened.
    static QString getNameByID(unsigned long id);
    // Resident memory in KiB; 0 when the process cannot be opened.
    static unsigned long long getMemoryInfo(unsigned long id);
    static unsigned long long getMemoryInfo(const QString& name);
    // Ends every other process that runs exactly the executable `path`.
    static bool killProcessByAbPath(const QString& path);
    // Whether a process other than this one has an executable name containing `name`.
    static bool isProcessRunning(wchar_t* name);
    static bool isProcessRunning(const QString& name);
    // A token for this process (its process ID).
    static void* getCurrentID();
};

}  // namespace tova
