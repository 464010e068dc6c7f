#pragma once
#include <chrono>
#include <string>

#include "kora/body/BodyExport.h"

namespace tova_cli {

// One line of progress on standard error, rewritten in place: shown only
// when standard error is a terminal, not quiet, and the job has run longer
// than a second, so that quick runs and logs stay clean. The line is
// cleared when the object goes.
class CProgressLine : public kora::CExportProgress {
 public:
  explicit CProgressLine(bool quiet);
  ~CProgressLine() override;
  CProgressLine(const CProgressLine&) = delete;
  CProgressLine& operator=(const CProgressLine&) = delete;

  // Starts a step: "what (done/total)".
  void Step(const std::string& what, std::size_t done, std::size_t total);
  // The share done of the current step, from the kernel's writers.
  bool Advance(double done) override;
  // Takes the line off the terminal, before the run says anything else.
  void Clear();

 private:
  void Show(const std::string& line);

  bool m_enabled;
  std::chrono::steady_clock::time_point m_start;
  std::string m_step;
  int m_percent = -1;
  std::size_t m_shown = 0;  // characters on the line now
};

}  // namespace tova_cli
