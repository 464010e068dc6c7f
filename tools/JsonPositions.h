#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>

namespace tova_cli {

// Where each value of a JSON text starts, keyed by its JSON pointer
// ("/elements/2/thickness"), so that a message about a value can name its
// line and column. The text need not be complete: scanning stops at its end
// or at the first token it cannot follow, and Reached() is the pointer of
// the value being read there (what a syntax error names).
class CJsonPositions {
 public:
  explicit CJsonPositions(const std::string& text, std::size_t stopAt = std::string::npos);

  // The offset of the value at pointer, else of its nearest ancestor
  // recorded (0 for none).
  std::size_t OffsetOf(std::string pointer) const;
  const std::string& Reached() const { return m_reached; }

 private:
  std::unordered_map<std::string, std::size_t> m_offsets;
  std::string m_reached;
};

// 1-based line and column (in bytes) of an offset into text.
struct SLineColumn {
  int line;
  int column;
};
SLineColumn LineColumnAt(const std::string& text, std::size_t offset);

// A key as a JSON pointer token (~ as ~0, / as ~1).
std::string PointerToken(const std::string& key);

}  // namespace tova_cli
