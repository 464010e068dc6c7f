// The system-status settings file: whatever it holds, reading it and the
// decisions taken from it stay defined, and reading it twice gives the same
// baselines.
#include <cstdint>

#include "support/FuzzInput.h"
#include "support/TempFile.h"
#include "tova/TovaSysStatusInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::WriteTemp(QStringLiteral("status.ini"), data, size);
  if (path.isEmpty()) return 0;
  tova::TovaSysStatusInfo info;
  info.InitSysStatus(path);
  const int cache = info.GetProjectDBCache();
  info.MemoryoOverflow(nullptr, -1, -1);
  const int percentage = info.memPercentageBaseLine(), baseline = info.maxMemBaseLine();
  info.InitSysStatus(path);
  if (info.memPercentageBaseLine() != percentage || info.maxMemBaseLine() != baseline)
    fuzz::Fail("the same file read twice gives other baselines");
  (void)cache;
  return 0;
}
