/*
 * Keeps one status line on standard error current. Step sets the text of a step, Advance adds a
 * whole percentage to it, and both pass the result to Show, which decides whether to write. The
 * width left in m_shown tells the next Show or Clear how much to overwrite.
 */
#include "Progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace tova_cli {

CProgressLine::CProgressLine(bool quiet)
    : m_enabled(!quiet && isatty(STDERR_FILENO) == 1), m_start(std::chrono::steady_clock::now()) {}

CProgressLine::~CProgressLine() { Clear(); }

void CProgressLine::Clear() {
  if (m_shown == 0) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_shown), "");
  std::fflush(stderr);
  m_shown = 0;
}

void CProgressLine::Step(const std::string& what, std::size_t done, std::size_t total) {
  m_step = what + " (" + std::to_string(done) + "/" + std::to_string(total) + ")";
  // No percentage equals -1, so the first Advance of a step gets past the comparison even at 0.
  m_percent = -1;
  Show(m_step);
}

bool CProgressLine::Advance(double done) {
  // Open CASCADE reports often: the line changes with the whole percent.
  const int percent = std::isfinite(done) ? static_cast<int>(std::lround(std::fmin(std::fmax(done, 0.0), 1.0) * 100)) : 0;
  if (percent == m_percent) return true;
  m_percent = percent;
  Show(m_step + " " + std::to_string(percent) + "%");
  return true;
}

void CProgressLine::Show(const std::string& line) {
  if (!m_enabled || std::chrono::steady_clock::now() - m_start < std::chrono::seconds(1)) return;
  const std::string text = "tova: " + line;
  // Blanks the tail of a longer line: 30 characters after 34 need 4 spaces.
  const int pad = m_shown > text.size() ? static_cast<int>(m_shown - text.size()) : 0;
  std::fprintf(stderr, "\r%s%*s", text.c_str(), pad, "");
  std::fflush(stderr);
  m_shown = text.size();
}

}  // namespace tova_cli
