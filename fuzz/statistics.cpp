// The statistics text file: any file loads; what a load gives saves, and the
// saved file loads back to the same pairs and counts and saves to the same
// bytes.
#include <QFile>
#include <cstdint>

#include "support/FuzzInput.h"
#include "support/TempFile.h"
#include "tova/LexiWordStatisticsData.h"
#include "tova/LexiWordStatisticsDataOperator.h"

namespace {

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every pair of part is in whole with the same count.
bool within(const LexiWordStatisticsData& part, const LexiWordStatisticsData& whole) {
  for (LexiStatisticsInfo<QChar>* info : part.getAllStatisticsData())
    for (const LexiStatisticsInfoNode<QChar>* node : info->getAll())
      if (whole.getApearTime(node->character, node->nextCharacter) != node->count) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::WriteTemp(QStringLiteral("statistics.txt"), data, size);
  if (path.isEmpty()) return 0;
  LexiWordStatisticsDataOperator op;
  LexiWordStatisticsData loaded;
  if (!op.loadFromFile(path, &loaded)) return 0;
  const QString saved = fuzz::TempPath(QStringLiteral("saved.txt"));
  const QString again = fuzz::TempPath(QStringLiteral("again.txt"));
  op.saveToFile(saved, &loaded);
  LexiWordStatisticsData reloaded;
  if (!op.loadFromFile(saved, &reloaded)) fuzz::Fail("a saved file does not load");
  if (!within(reloaded, loaded)) fuzz::Fail("the saved file loads to other counts");
  op.saveToFile(again, &reloaded);
  if (contents(saved) != contents(again)) fuzz::Fail("saving what was loaded from a saved file changes it");
  return 0;
}
