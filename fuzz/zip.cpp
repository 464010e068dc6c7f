// Zip streams: any bytes may be offered as an archive; what is read from one
// zips and reads back unchanged. The first byte picks the member name asked
// for, the rest is the archive.
#include <QBuffer>
#include <QByteArray>
#include <cstdint>

#include "platform/zip/ZipStream.h"
#include "support/FuzzInput.h"

namespace {

bool run(bool (*transform)(QIODevice*, QIODevice*, const QString&), const QByteArray& from, QByteArray& to,
         const QString& name) {
  QByteArray source = from;
  QBuffer in(&source), out(&to);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  return transform(&in, &out, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  static const QString kNames[] = {QString(), QStringLiteral("content"), QStringLiteral("model.txt"),
                                   QString::fromUtf8("..\0x", 4)};
  const QString name = kNames[input.Byte() % 4];
  std::size_t restSize = 0;
  const std::uint8_t* rest = input.Rest(restSize);
  const QByteArray archive(reinterpret_cast<const char*>(rest), static_cast<int>(restSize));

  QByteArray content;
  QBuffer probe(const_cast<QByteArray*>(&archive));
  probe.open(QIODevice::ReadOnly);
  isZipStream(&probe);
  if (!run(unZipStream, archive, content, name)) {
    if (!content.isEmpty()) fuzz::Fail("a refused archive wrote output");
    return 0;
  }
  QByteArray again, back;
  if (!run(zipStream, content, again, name)) fuzz::Fail("content read from an archive cannot be zipped");
  if (!run(unZipStream, again, back, QString())) fuzz::Fail("a written archive cannot be read");
  if (back != content) fuzz::Fail("the content changed on the way through an archive");
  return 0;
}
