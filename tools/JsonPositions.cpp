/*
 * Records where the values of a JSON text start, without building or validating them, and converts
 * offsets to lines and columns. The constructor goes through the text once, switching between
 * expecting a value and expecting what follows one, with a stack of the containers still open.
 * OffsetOf then looks pointers up in what was recorded.
 */
#include "JsonPositions.h"

#include <algorithm>
#include <vector>

namespace tova_cli {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One open array or object: its pointer and the index of its next element
// (arrays) or the key just read (objects).
struct SOpenValue {
  std::string pointer;
  bool object;
  std::size_t index;
  std::string key;
};

}  // namespace

// The key a/b~c becomes a~1b~0c, so a slash in a pointer only ever separates levels, which
// OffsetOf relies on.
std::string PointerToken(const std::string& key) {
  std::string token;
  for (char c : key) {
    if (c == '~')
      token += "~0";
    else if (c == '/')
      token += "~1";
    else
      token += c;
  }
  return token;
}

CJsonPositions::CJsonPositions(const std::string& text, std::size_t stopAt) {
  const std::size_t end = std::min(stopAt, text.size());
  std::size_t i = 0;
  // Iterative, so that deeply nested input costs heap, not stack.
  std::vector<SOpenValue> open;
  auto skipSpace = [&] {
    while (i < end && IsSpace(text[i])) ++i;
  };
  // Reads a string at text[i] == '"'; escapes are kept as written, so a key
  // with escapes finds its value through its parent.
  auto readString = [&] {
    std::string s;
    for (++i; i < end && text[i] != '"'; ++i) {
      // Copies the backslash and steps past it, so that an escaped quote does not end the string.
      if (text[i] == '\\' && i + 1 < end) s += text[i++];
      s += text[i];
    }
    ++i;
    return s;
  };
  std::string pointer;
  bool expectValue = true;
  while (true) {
    skipSpace();
    // Set before the test for the end, so that text cut off here still names the value in
    // progress.
    m_reached = pointer;
    if (i >= end) return;
    const char c = text[i];
    if (expectValue) {
      // emplace keeps the first offset when an object repeats a key.
      m_offsets.emplace(pointer, i);
      if (c == '{' || c == '[') {
        open.push_back({pointer, c == '{', 0, {}});
        ++i;
        skipSpace();
        // An empty container is closed here, before a first member it does not have gets a
        // pointer.
        if (i < end && (text[i] == '}' || text[i] == ']')) {
          ++i;
          open.pop_back();
          expectValue = false;
          continue;
        }
        if (c == '{') {
          skipSpace();
          if (i >= end || text[i] != '"') return;
          open.back().key = readString();
          skipSpace();
          if (i >= end || text[i] != ':') return;
          ++i;
          pointer = open.back().pointer + "/" + PointerToken(open.back().key);
        } else {
          pointer = open.back().pointer + "/0";
        }
        continue;
      }
      if (c == '"')
        readString();
      else
        while (i < end && !IsSpace(text[i]) && text[i] != ',' && text[i] != ']' && text[i] != '}') ++i;
      // The value may have been empty, as in [1,] where the bracket follows at once; leaving value
      // mode keeps the scan moving.
      expectValue = false;
      continue;
    }
    // The root value is complete; text after it is not scanned.
    if (open.empty()) return;
    SOpenValue& top = open.back();
    if (c == ',') {
      ++i;
      // Until the next key is read, a stop is placed at the object itself.
      m_reached = top.pointer;
      if (top.object) {
        skipSpace();
        if (i >= end || text[i] != '"') return;
        top.key = readString();
        skipSpace();
        if (i >= end || text[i] != ':') return;
        ++i;
        pointer = top.pointer + "/" + PointerToken(top.key);
      } else {
        pointer = top.pointer + "/" + std::to_string(++top.index);
      }
      expectValue = true;
    } else if (c == '}' || c == ']') {
      ++i;
      // Copied before pop_back, which destroys top.
      pointer = top.pointer;
      open.pop_back();
    } else {
      return;
    }
  }
}

std::size_t CJsonPositions::OffsetOf(std::string pointer) const {
  while (true) {
    const auto found = m_offsets.find(pointer);
    if (found != m_offsets.end()) return found->second;
    if (pointer.empty()) return 0;
    // Drops the last token: /elements/2/x, then /elements/2, then /elements, then the empty root
    // pointer. A pointer that is not empty has to begin with a slash, or erase throws.
    pointer.erase(pointer.rfind('/'));
  }
}

SLineColumn LineColumnAt(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  SLineColumn at{1, 1};
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

}  // namespace tova_cli
