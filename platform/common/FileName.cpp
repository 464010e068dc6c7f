/*
 * Takes the part of a path after its last separator.
 */
#include "platform/common/FileName.h"

#include <algorithm>

QString extractFileName(const QString& path) {
  const int slash =
      std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  // Without a separator slash is -1, so mid(0) gives the whole path.
  return path.mid(slash + 1);
}
