/*
 * Loads a whole dump into memory, checks its signature and directory, and indexes the streams by
 * type so that tests can read records back by offset. A test should look at valid first, because a
 * missing or damaged file leaves it false and raises no error. The reading methods check their
 * range again and give a zeroed value or an empty result for data beyond the end.
 */
#pragma once
// Reads back the streams of a minidump file for the tests.

#include <cstring>
#include <map>
#include <string>

#include <QByteArray>
#include <QFile>

#include "runtime/platform/MinidumpFormat.h"

namespace tova::testing {

class MinidumpReader {
public:
    explicit MinidumpReader(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_bytes = file.readAll();
        if (!fits(0, sizeof header))
            return;
        std::memcpy(&header, m_bytes.constData(), sizeof header);
        // The range of the directory is tested before the loop, so a wrong stream count ends here
        // and cannot lead to reads past the buffer.
        if (header.signature != minidump::kSignature ||
            !fits(header.streamDirectoryRva, std::uint64_t(header.numberOfStreams) * sizeof(minidump::Directory)))
            return;
        for (std::uint32_t i = 0; i < header.numberOfStreams; ++i) {
            minidump::Directory d;
            std::memcpy(&d, m_bytes.constData() + header.streamDirectoryRva + i * sizeof d, sizeof d);
            if (!fits(d.location.rva, d.location.dataSize))
                return;
            // A type that occurs twice keeps its last location. Entries stored before a failing
            // one remain, although valid stays false.
            streams[d.streamType] = d.location;
        }
        valid = true;
    }

    // Adds in 64 bits so that two 32-bit values cannot wrap: 0xFFFFFFFF + 1 stays a large number
    // instead of becoming 0.
    bool fits(std::uint64_t rva, std::uint64_t size) const { return rva + size <= std::uint64_t(m_bytes.size()); }
    bool has(std::uint32_t type) const { return streams.count(type) != 0; }

    template <class T>
    T at(std::uint64_t rva) const
    {
        // Filled by memcpy because an offset in the file need not be aligned for T.
        T value {};
        if (fits(rva, sizeof value))
            std::memcpy(&value, m_bytes.constData() + rva, sizeof value);
        return value;
    }
    QByteArray bytes(const minidump::LocationDescriptor& l) const
    {
        return fits(l.rva, l.dataSize) ? m_bytes.mid(int(l.rva), int(l.dataSize)) : QByteArray();
    }
    QByteArray stream(std::uint32_t type) const { return has(type) ? bytes(streams.at(type)) : QByteArray(); }
    // Records of a stream that starts with their count.
    template <class T>
    std::vector<T> list(std::uint32_t type) const
    {
        std::vector<T> out;
        if (!has(type))
            return out;
        const std::uint32_t rva = streams.at(type).rva;
        const std::uint32_t count = at<std::uint32_t>(rva);
        // The count comes from the file. When its records do not fit, the list is empty rather
        // than cut short.
        if (!fits(rva + 4, std::uint64_t(count) * sizeof(T)))
            return out;
        for (std::uint32_t i = 0; i < count; ++i)
            out.push_back(at<T>(rva + 4 + i * sizeof(T)));
        return out;
    }
    // A counted UTF-16 string.
    QString string(std::uint32_t rva) const
    {
        const std::uint32_t length = at<std::uint32_t>(rva);
        if (!fits(rva + 4, length))
            return QString();
        // The stored length is in bytes, so a length of 8 makes 4 UTF-16 units.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(m_bytes.constData() + rva + 4), int(length / 2));
    }

    bool valid = false;
    minidump::Header header {};
    std::map<std::uint32_t, minidump::LocationDescriptor> streams;

private:
    QByteArray m_bytes;
};

}  // namespace tova::testing
