#pragma once
// A file in a folder of the process's own, rewritten for every input.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QString TempPath(const QString& name) {
  static const QTemporaryDir dir;
  return dir.filePath(name);
}

// The path of the file holding data; empty when it cannot be written.
inline QString WriteTemp(const QString& name, const std::uint8_t* data, std::size_t size) {
  const QString path = TempPath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
    return QString();
  return path;
}

}  // namespace fuzz
