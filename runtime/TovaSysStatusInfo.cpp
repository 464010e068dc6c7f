/*
 * Gathers system figures and derives two decisions from them: how large the project database cache
 * may be, and whether a database holds too much external memory. The constructor reads the fixed
 * facts, such as whether the system is 64-bit, and InitSysStatus() then loads the baselines and
 * cache levels from an INI file or falls back to defaults. GetProjectDBCache() and
 * MemoryoOverflow() compare those with the memory free at the time of the call. One shared
 * instance is created on first use and deleted by a static object at exit.
 */
#include "tova/TovaSysStatusInfo.h"

#include <cstdint>

#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>

#include "platform/db/Database.h"
#include "runtime/platform/Platform.h"

namespace tova {
namespace {

const platform::Platform& os()
{
    return platform::current();
}

// A present value that does not convert counts as 0.
int intValue(const QSettings& settings, const QString& key)
{
    bool ok = false;
    const int value = settings.value(key).toString().trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

// "true"/"false" in any case or an integer; anything else counts as false.
bool boolValue(const QSettings& settings, const QString& key)
{
    const QString text = settings.value(key).toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && value != 0;
}

// An empty path or a directory counts as no file, which sends the callers to their defaults.
bool configExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The drive-type names, kept as the GBK bytes they are stored in.
QString driveTypeName(platform::DriveKind kind)
{
    static const char* const names[] = {
        "\xd0\xe9\xc4\xe2RAM\xce\xb4\xd6\xaa\xc9\xe8\xb1\xb8",  // 0: unknown device
        "\xce\xb4\xd6\xaa\xc9\xe8\xb1\xb8",                    // 1: no root directory
        "\xbf\xc9\xd2\xc6\xb6\xaf\xb4\xc5\xc5\xcc",            // 2: removable
        "\xb1\xbe\xb5\xd8\xb4\xc5\xc5\xcc",                    // 3: fixed
        "\xcd\xf8\xc2\xe7\xb4\xc5\xc5\xcc",                    // 4: remote
        "DVD\xc7\xfd\xb6\xaf\xc6\xf7",                          // 5: CD-ROM
        "\xd0\xe9\xc4\xe2RAM\xb4\xc5\xc5\xcc",                  // 6: RAM disk
    };
    // A kind outside 0 to 6 takes name 1, which keeps the index within the table.
    const int index = int(kind);
    const char* name = index >= 0 && index <= 6 ? names[index] : names[1];
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    return gbk ? gbk->toUnicode(name) : QString::fromLatin1(name);
}

// Six significant digits: 1572864 bytes give "1.5", but 2 TB gives "2.09715e+06", since larger
// values switch to exponent form.
QString megabytes(std::uint64_t bytes)
{
    return QString::number(double(bytes) / 1024.0 / 1024.0, 'g', 6);
}

}  // namespace

TovaSysStatusInfo* TovaSysStatusInfo::s_pInstance = nullptr;
TovaSysStatusInfo::TovaSysStatusInfoGarbo TovaSysStatusInfo::s_garbo;

// Runs during static destruction. Clearing the pointer keeps a later getInstance() from returning
// the deleted object.
TovaSysStatusInfo::TovaSysStatusInfoGarbo::~TovaSysStatusInfoGarbo()
{
    delete TovaSysStatusInfo::s_pInstance;
    TovaSysStatusInfo::s_pInstance = nullptr;
}

TovaSysStatusInfo* TovaSysStatusInfo::getInstance()
{
    if (!s_pInstance)
        s_pInstance = new TovaSysStatusInfo();
    return s_pInstance;
}

TovaSysStatusInfo::TovaSysStatusInfo()
{
    GetCpuInfo(m_nProcessorCount);
    // Has to come before the baselines below, which depend on m_b64BitSystem.
    IniSystemInfo();
    // Whether this build is a 32-bit one: it decides the application group read.
    m_b32BitApplication = os().is32BitApplication();
    // The baselines hold the defaults until the file is read.
    m_nMaxMemBaseLine = m_b64BitSystem ? 600 : 100;
    m_nSystemAvailPhysBaseLine = m_b64BitSystem ? 2 : 0;
}

// Resets the baselines first, so a key missing from the file gets its default and not a value from
// an earlier call.
void TovaSysStatusInfo::InitSysStatus(QString path)
{
    m_nMemPercentageBaseLine = 60;
    m_nMaxMemBaseLine = m_b64BitSystem ? 600 : 100;
    m_nSystemAvailPhysBaseLine = m_b64BitSystem ? 2 : 0;
    if (configExists(path)) {
        QSettings settings(path, QSettings::IniFormat);
        // The group follows the system's width here, while the cache settings follow the
        // application's; a 32-bit program on a 64-bit system reads System64 and Application32.
        settings.beginGroup(m_b64BitSystem ? QStringLiteral("System64") : QStringLiteral("System32"));
        if (settings.contains(QStringLiteral("MemPercentageBaseLine")))
            m_nMemPercentageBaseLine = intValue(settings, QStringLiteral("MemPercentageBaseLine"));
        if (settings.contains(QStringLiteral("MaxMemBaseLine")))
            m_nMaxMemBaseLine = intValue(settings, QStringLiteral("MaxMemBaseLine"));
        if (settings.contains(QStringLiteral("SystemAvailPhysBaseLine")))
            m_nSystemAvailPhysBaseLine = intValue(settings, QStringLiteral("SystemAvailPhysBaseLine"));
    } else {
        // Without a file, the memory limit shrinks on a machine short of memory. With the 64-bit
        // default of 600, anything under 1800 MB free counts as short: 1000 MB free lowers the
        // limit to 300.
        const int avail = availablePhysicalMB();
        if (avail < 3 * m_nMaxMemBaseLine)
            m_nMaxMemBaseLine = int(avail * 0.3);
    }
    InitUserConfigDBCacheList(path);
}

void TovaSysStatusInfo::InitUserConfigDBCacheList(QString path)
{
    // Clearing drops the levels of an earlier file. A file without any level leaves the list
    // empty, and GetProjectDBCache() then returns the configured size unchanged.
    m_cacheLevels.clear();
    if (!configExists(path)) {
        // Each pair is a memory margin in MB and the cache size that applies above it.
        m_cacheLevels = {{1024, 100}, {1536, 150}, {2048, 300}, {2560, 400}};
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(m_b32BitApplication ? QStringLiteral("Application32") : QStringLiteral("Application64"));
    if (settings.contains(QStringLiteral("FixedProjectDBCache")))
        m_bFixedProjectDBCache = boolValue(settings, QStringLiteral("FixedProjectDBCache"));
    if (settings.contains(QStringLiteral("ProjectDBCacheSize")))
        m_nProjectDBCacheSize = intValue(settings, QStringLiteral("ProjectDBCacheSize"));
    // Levels are numbered from 1 and the first missing number ends the list, so a gap hides
    // everything after it. A malformed value is skipped without ending the list. "2048:300" means
    // size 300 once the margin exceeds 2048 MB.
    for (int i = 1;; ++i) {
        const QString key = QStringLiteral("CacheLevel%1").arg(i);
        if (!settings.contains(key))
            break;
        const QStringList parts = settings.value(key).toString().split(QLatin1Char(':'));
        if (parts.size() != 2)
            continue;
        bool thresholdOk = false, sizeOk = false;
        const int threshold = parts[0].toInt(&thresholdOk, 10);
        const int size = parts[1].toInt(&sizeOk, 10);
        if (thresholdOk && sizeOk)
            m_cacheLevels.insert(threshold, size);
    }
}

void TovaSysStatusInfo::IniSystemInfo()
{
    m_strSystemName = os().operatingSystemName();
    m_b64BitSystem = os().is64BitSystem();
}

void TovaSysStatusInfo::GetCpuInfo(short& count)
{
    count = short(os().logicalProcessorCount());
}

// If the platform cannot supply the figures they stay 0, which callers read as no free memory and
// no load.
MEMORYSTATUSEX TovaSysStatusInfo::GetMemoryStatus()
{
    platform::MemoryFigures m;
    MEMORYSTATUSEX status {};
    status.dwLength = 64;
    if (os().memory(m)) {
        status.dwMemoryLoad = m.memoryLoad;
        status.ullTotalPhys = m.totalPhys;
        status.ullAvailPhys = m.availPhys;
        status.ullTotalPageFile = m.totalPageFile;
        status.ullAvailPageFile = m.availPageFile;
        status.ullTotalVirtual = m.totalVirtual;
        status.ullAvailVirtual = m.availVirtual;
    }
    return status;
}

int TovaSysStatusInfo::GetMemoryPercentage()
{
    return int(GetMemoryStatus().dwMemoryLoad);
}

// True below 3 GB of free physical memory, and also when the figures could not be read.
bool TovaSysStatusInfo::AutoCheckUseCondition()
{
    return availablePhysicalMB() < 3072;
}

int TovaSysStatusInfo::IsWow64()
{
    return os().isWow64() ? 1 : 0;
}

bool TovaSysStatusInfo::isEnabledLargeMemory() const
{
    return os().largeUserAddressSpace();
}

// Walks the levels upward and keeps the last one accepted below the margin, which is free memory
// minus the memory baseline; this relies on ascending keys. On a 64-bit system with 2500 MB free,
// baseline 600, the default levels and a configured size of 50, the margin is 1900: level 1024
// gives 100, level 1536 gives 150, and 2048 stops the walk. A fixed cache size skips all this.
int TovaSysStatusInfo::GetProjectDBCache()
{
    int result = m_nProjectDBCacheSize;
    if (m_bFixedProjectDBCache)
        return result;
    // A baseline read from the file may be any int: the margin is taken in
    // 64 bits so that it cannot overflow.
    const std::int64_t x = std::int64_t(availablePhysicalMB()) - m_nMaxMemBaseLine;
    for (auto it = m_cacheLevels.constBegin(); it != m_cacheLevels.constEnd(); ++it) {
        const int k = it.key();
        const int v = it.value();
        if (k >= x)
            break;
        // Higher levels need address space. Those from 1536 up to 2560 are open to a 64-bit system
        // or a 32-bit one with the larger user space; from 2560 on, only a 32-bit application
        // takes them. A refused level ends the walk and the previous result stands.
        if (k >= 1536) {
            const bool taken = (k < 2560 && m_b64BitSystem) ||
                               (k < 2560 && !m_b64BitSystem && isEnabledLargeMemory()) || m_b32BitApplication;
            if (!taken)
                break;
        }
        // A configured size of 10 or less makes the first accepted level yield a tenth of size
        // times margin: 100 with margin 1500 gives 15000. A further level then replaces that with
        // its plain size.
        if (result > 10) {
            result = v;
        } else {
            // The product wraps as 32-bit integers do.
            const auto product = std::int32_t(std::uint32_t(std::int64_t(v) * x));
            result = int(product * 0.1);
        }
    }
    return result;
}

// True only when the database's external memory has reached the limit, free physical memory is not
// above its baseline, and memory load has reached the percentage. Passing -1 selects a default:
// the configured baselines on a 64-bit system, the constants 55 and 100 on a 32-bit one.
bool TovaSysStatusInfo::MemoryoOverflow(CDatabase* db, int percentage, int maxMemory)
{
    if (!db || !db->IsTransactionComplete() || !db->HoldsExternalMemoryData())
        return false;
    if (m_b64BitSystem) {
        if (percentage == -1)
            percentage = m_nMemPercentageBaseLine;
        if (maxMemory == -1)
            maxMemory = m_nMaxMemBaseLine;
    } else {
        if (percentage == -1)
            percentage = 55;
        if (maxMemory == -1)
            maxMemory = 100;
    }
    // Any other negative limit is read as its unsigned 64-bit value.
    const double limit = maxMemory < 0 ? double(std::uint64_t(std::int64_t(maxMemory))) : double(maxMemory);
    if (db->GetExternalMemorySize() < limit)
        return false;
    // The baseline is in GB and the free memory in MB: with a baseline of 2, more than 2048 MB
    // free means no overflow.
    if (double(availablePhysicalMB()) > double(m_nSystemAvailPhysBaseLine) * 1024.0)
        return false;
    return GetMemoryPercentage() >= percentage;
}

// On entry, count is the number of drives the caller accepts; on success it becomes the number
// found. If there are more, both arguments stay untouched. Entries are appended, so the list keeps
// what it already held.
void TovaSysStatusInfo::GetDiskInfo(unsigned long& count, QStringList& list)
{
    const QList<platform::DriveFigures> drives = os().drives();
    const unsigned long n = static_cast<unsigned long>(drives.size());
    if (count < n)
        return;
    count = n;
    for (const platform::DriveFigures& drive : drives) {
        QString total, free;
        // An entry reads type(root):total@free in MB, for example "(/data):500@120" after the type
        // name. Unknown sizes leave both numbers empty but keep the separators.
        if (drive.sizesKnown) {
            total = megabytes(drive.totalBytes);
            free = megabytes(drive.availBytes);
        }
        list.append(driveTypeName(drive.kind) + QLatin1Char('(') + drive.root + QStringLiteral("):") + total +
                    QLatin1Char('@') + free);
    }
}

// Whole megabytes, rounded down; 0 when the figures could not be read.
int TovaSysStatusInfo::availablePhysicalMB()
{
    return int(std::int32_t(GetMemoryStatus().ullAvailPhys >> 20));
}

}  // namespace tova
