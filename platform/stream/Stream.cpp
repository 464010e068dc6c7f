/*
 * Keeps 0 <= m_usedLen <= GetLength() through each change. Write grows the buffer to exactly the
 * size it needs and moves m_usedLen only once the bytes are in place.
 */
#include "platform/stream/Stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

CStream::CStream(const char* data, int size) { Write(data, size); }

bool CStream::SetLength(int length) {
  if (length < 0) return false;
  try {
    m_buffer.resize(static_cast<size_t>(length), '\0');
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_usedLen = std::min(m_usedLen, length);
  return true;
}

bool CStream::SetUsedLen(int length) {
  if (length < 0 || length > GetLength()) return false;
  m_usedLen = length;
  return true;
}

bool CStream::Write(const char* data, int size) {
  // Compared by subtraction, because m_usedLen + size could overflow an int.
  if (size < 0 || (size > 0 && !data) || m_usedLen > INT_MAX - size) return false;
  const int end = m_usedLen + size;
  // With 10 bytes used of 12, writing 5 gives end 15 and grows the buffer to 15.
  if (end > GetLength()) {
    // Growing may move the buffer that `data` points into.
    const std::vector<char> copy(data, data + size);
    if (!SetLength(end)) return false;
    std::memcpy(m_buffer.data() + m_usedLen, copy.data(), copy.size());
  } else if (size > 0) {
    std::memmove(m_buffer.data() + m_usedLen, data, static_cast<size_t>(size));
  }
  m_usedLen = end;
  return true;
}
