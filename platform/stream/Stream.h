#pragma once
#include <vector>
#include "tova/Export.h"

// A byte stream in memory: a buffer of GetLength() bytes whose first
// GetUsedLen() bytes are its content. Copies own their bytes.
//
// Whoever rewrites the buffer wholesale calls BeforeRewrite first and
// AfterRewrite when done, so that a derived stream can drop and rebuild
// whatever it derives from the bytes.
class TOVA_API CStream {
 public:
  CStream() = default;
  CStream(const char* data, int size);
  CStream(const CStream&) = default;
  CStream& operator=(const CStream&) = default;
  virtual ~CStream() = default;

  char* GetBuffer() { return m_buffer.data(); }
  const char* GetBuffer() const { return m_buffer.data(); }
  int GetLength() const { return static_cast<int>(m_buffer.size()); }
  int GetUsedLen() const { return m_usedLen; }

  // Resizes the buffer; its first bytes are kept, new ones are zero. The used
  // length shrinks with the buffer. False (nothing changed) for a negative
  // length or when memory runs out.
  bool SetLength(int length);
  // False (nothing changed) unless 0 <= length <= GetLength().
  bool SetUsedLen(int length);
  // Appends bytes after the content, growing the buffer as needed.
  bool Write(const char* data, int size);

  virtual void BeforeRewrite() {}
  virtual void AfterRewrite() {}

 private:
  std::vector<char> m_buffer;
  int m_usedLen = 0;
};
