#pragma once
// Facts about the machine (system name, bitness, processors, memory, drives)
// and two decisions drawn from them and a small INI file: the size of the
// project database cache and whether memory runs out while a database holds
// data in external memory.

#include <QMap>
#include <QString>
#include <QStringList>
#include "tova/Export.h"

class CDatabase;

namespace tova {

#ifndef _WIN32
// The memory record, field for field as the system's memory-status query gives it.
struct TOVA_API MEMORYSTATUSEX {
    unsigned long dwLength;
    unsigned long dwMemoryLoad;
    unsigned long long ullTotalPhys;
    unsigned long long ullAvailPhys;
    unsigned long long ullTotalPageFile;
    unsigned long long ullAvailPageFile;
    unsigned long long ullTotalVirtual;
    unsigned long long ullAvailVirtual;
    unsigned long long ullAvailExtendedVirtual;
};
#endif

class TOVA_API TovaSysStatusInfo {
public:
    // Created on first use, destroyed when the library unloads.
    static TovaSysStatusInfo* getInstance();

    TovaSysStatusInfo();
    TovaSysStatusInfo(const TovaSysStatusInfo&) = default;
    TovaSysStatusInfo& operator=(const TovaSysStatusInfo&) = default;
    ~TovaSysStatusInfo() = default;

    // Reads the baselines from the "System64"/"System32" group, then the
    // application group. Missing file: defaults; unreadable value: 0.
    void InitSysStatus(QString path);
    // The "Application32"/"Application64" group: fixed cache, cache size, levels.
    void InitUserConfigDBCacheList(QString path);
    void IniSystemInfo();
    void GetCpuInfo(short& count);
    MEMORYSTATUSEX GetMemoryStatus();
    int GetMemoryPercentage();
    // Whether less than 3072 MB of physical memory is available.
    bool AutoCheckUseCondition();
    int IsWow64();
    // Whether the system was booted with a larger user address space.
    bool isEnabledLargeMemory() const;
    // The project database cache size in MB.
    int GetProjectDBCache();
    // -1 selects the default for either figure.
    bool MemoryoOverflow(CDatabase* db, int percentage, int maxMemory);
    // One "type(root):total@free" entry per drive, sizes in MB; nothing when
    // `count` is below the number of drives, else `count` becomes it.
    void GetDiskInfo(unsigned long& count, QStringList& list);

    bool is64BitSystem() const { return m_b64BitSystem; }
    bool is32BitApplication() const { return m_b32BitApplication; }
    int memPercentageBaseLine() const { return m_nMemPercentageBaseLine; }
    int maxMemBaseLine() const { return m_nMaxMemBaseLine; }
    int systemAvailPhysBaseLine() const { return m_nSystemAvailPhysBaseLine; }
    short processorCount() const { return m_nProcessorCount; }
    bool isFixedProjectDBCache() const { return m_bFixedProjectDBCache; }
    int projectDBCacheSize() const { return m_nProjectDBCacheSize; }
    const QMap<int, int>& cacheLevels() const { return m_cacheLevels; }
    const QString& systemName() const { return m_strSystemName; }

    class TovaSysStatusInfoGarbo {
    public:
        ~TovaSysStatusInfoGarbo();
    };
    static TovaSysStatusInfo* s_pInstance;
    static TovaSysStatusInfoGarbo s_garbo;

private:
    int availablePhysicalMB();

    bool m_b64BitSystem = false;
    bool m_b32BitApplication = false;
    int m_nMemPercentageBaseLine = 60;
    int m_nMaxMemBaseLine = 100;
    int m_nSystemAvailPhysBaseLine = 0;
    short m_nProcessorCount = 1;
    bool m_bFixedProjectDBCache = false;
    int m_nProjectDBCacheSize = 100;
    QMap<int, int> m_cacheLevels;
    QString m_strSystemName;
};

}  // namespace tova
