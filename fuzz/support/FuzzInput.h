#pragma once
// Reads typed values off the front of a fuzz input; past its end every value
// is zero, so each input decodes to something.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  // An integer in [lo, hi], from one byte.
  int Small(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
  // Any double, NaN and infinities included.
  double Raw() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t(Byte()) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  const std::uint8_t* Rest(std::size_t& size) {
    size = m_size - m_at;
    const std::uint8_t* rest = m_data + m_at;
    m_at = m_size;
    return rest;
  }
  bool AtEnd() const { return m_at >= m_size; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

// Stops the run with a message: libFuzzer keeps the input as a crash, the
// corpus replay fails.
[[noreturn]] void Fail(const char* what);

}  // namespace fuzz
