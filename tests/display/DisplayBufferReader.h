#pragma once
// Reads display buffers back from the published layout alone: 32-bit
// little-endian words assembled byte by byte, floats from their bits.
#include <cstdint>
#include <cstring>
#include <vector>

#include "kora/values/Vec3.h"

namespace display_test {

// One section as the buffer holds it.
struct ReadSection {
  std::uint32_t tag = 0;
  std::vector<kora::CVec3f> points;
  std::vector<kora::CVec3f> normals;
  std::vector<std::uint32_t> indices;
};

// What a section is expected to carry: its normals (the triangles section)
// and its index list.
struct SectionShape {
  bool triangles;
  bool indexed;
};

class DisplayBufferReader {
 public:
  DisplayBufferReader(const char* data, int size)
      : m_data(reinterpret_cast<const unsigned char*>(data)), m_size(size) {}

  // The sections of those shapes in order; false when the buffer ends early,
  // holds a negative count or has bytes left over.
  bool Read(bool tagged, const std::vector<SectionShape>& shapes, std::vector<ReadSection>& out) {
    for (const SectionShape& shape : shapes) {
      ReadSection section;
      if (tagged && !Word(section.tag)) return false;
      if (!Points(section.points)) return false;
      if (shape.triangles && !Points(section.normals)) return false;
      if (shape.indexed && !Words(section.indices)) return false;
      out.push_back(std::move(section));
    }
    return m_at == m_size;
  }

 private:
  bool Word(std::uint32_t& w) {
    if (m_size - m_at < 4) return false;
    const unsigned char* b = m_data + m_at;
    w = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    m_at += 4;
    return true;
  }
  bool Count(std::uint32_t& n) {
    if (!Word(n) || static_cast<std::int32_t>(n) < 0) return false;
    return true;
  }
  float Float() {
    std::uint32_t w = 0;
    Word(w);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
  }
  bool Points(std::vector<kora::CVec3f>& points) {
    std::uint32_t n = 0;
    if (!Count(n) || (m_size - m_at) / 12 < static_cast<long long>(n)) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
      const float x = Float(), y = Float(), z = Float();
      points.emplace_back(x, y, z);
    }
    return true;
  }
  bool Words(std::vector<std::uint32_t>& words) {
    std::uint32_t n = 0;
    if (!Count(n) || (m_size - m_at) / 4 < static_cast<long long>(n)) return false;
    words.resize(n);
    for (std::uint32_t& w : words) Word(w);
    return true;
  }

  const unsigned char* m_data;
  long long m_size;
  long long m_at = 0;
};

// A triangle with the normal at each corner (none for a plan fill).
struct Triangle {
  kora::CVec3d p[3];
  kora::CVec3d n[3];
};

// The triangles of a section: corner triples, index triples into the
// points, or (compressed) index words of normal and position numbers.
inline std::vector<Triangle> TrianglesOf(const ReadSection& s, bool indexed, bool compressed) {
  std::vector<Triangle> out;
  const std::size_t corners = indexed ? s.indices.size() : s.points.size();
  for (std::size_t t = 0; t + 2 < corners; t += 3) {
    Triangle tri;
    for (int k = 0; k < 3; ++k) {
      std::uint32_t point = static_cast<std::uint32_t>(t + k), normal = point;
      if (indexed) point = normal = s.indices[t + k];
      if (compressed) {
        normal = point >> 16;
        point &= 0xFFFF;
      }
      tri.p[k] = kora::CVec3d(s.points.at(point));
      if (!s.normals.empty()) tri.n[k] = kora::CVec3d(s.normals.at(normal));
    }
    out.push_back(tri);
  }
  return out;
}

}  // namespace display_test
