/*
 * Shrinks an indexed mesh by keeping equal positions and equal normals once and packing both
 * numbers into each index. compressMesh numbers the values through two DistinctPoints tables and
 * swaps the results in only at the end, so a failure leaves the lists as they were. Points that no
 * index uses are dropped.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "display/DisplaySections.h"

using kora::CVec3f;

namespace tova::detail {
namespace {

// The compressed numbers are 16 bits wide.
constexpr std::size_t kMaxCompressedEntries = 65535;
// Cannot be a packed word: numbers stop at 65534, so the largest word is 0xFFFEFFFE.
constexpr std::uint32_t kUnseen = 0xFFFFFFFFu;

// Numbers the distinct values of a list in order of first sight, through an
// open-addressing table sized once for the whole list.
class DistinctPoints {
 public:
  explicit DistinctPoints(std::size_t capacity) {
    // Twice as many slots as values leaves some slot empty, which ends the search in Number. A
    // power of two lets m_mask wrap the slot; capacity 100 gives 256 slots.
    std::size_t slots = 16;
    while (slots < 2 * capacity) slots *= 2;
    m_slots.assign(slots, kUnseen);
    m_mask = slots - 1;
    m_kept.reserve(capacity);
  }

  std::uint32_t Number(const CVec3f& p) {
    // A NaN equals nothing, not even itself.
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) return Keep(p);
    for (std::size_t slot = Hash(p) & m_mask;; slot = (slot + 1) & m_mask) {
      std::uint32_t& entry = m_slots[slot];
      if (entry == kUnseen) return entry = Keep(p);
      if (m_kept[entry] == p) return entry;
    }
  }
  std::vector<CVec3f>& Kept() { return m_kept; }

 private:
  std::uint32_t Keep(const CVec3f& p) {
    m_kept.push_back(p);
    return static_cast<std::uint32_t>(m_kept.size() - 1);
  }
  // Equal floats hash alike: −0 and +0 share the bits of +0.
  static std::uint32_t Bits(float f) {
    if (f == 0) return 0;
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  }
  static std::size_t Hash(const CVec3f& p) {
    std::uint64_t h = Bits(p.x);
    h = h * 0x9E3779B97F4A7C15ull ^ Bits(p.y);
    h = h * 0x9E3779B97F4A7C15ull ^ Bits(p.z);
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> 32);
  }

  std::vector<std::uint32_t> m_slots;
  std::size_t m_mask = 0;
  std::vector<CVec3f> m_kept;
};

}  // namespace

bool compressMesh(std::vector<CVec3f>& positions, std::vector<CVec3f>& normals, std::vector<unsigned>& indices) {
  if (indices.empty() || positions.size() > kMaxCompressedEntries || normals.size() > kMaxCompressedEntries)
    return false;
  DistinctPoints keptPositions(positions.size());
  DistinctPoints keptNormals(normals.size());
  // Holds the word for each old index, so a shared vertex is looked up once and the tables never
  // get more values than their capacity.
  std::vector<std::uint32_t> packedOf(positions.size(), kUnseen);
  std::vector<unsigned> packed(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const unsigned index = indices[i];
    if (index >= positions.size() || index >= normals.size()) return false;
    std::uint32_t& word = packedOf[index];
    // Normal 2 with position 5 gives 2 × 65536 + 5 = 131077.
    if (word == kUnseen) word = keptNormals.Number(normals[index]) << 16 | keptPositions.Number(positions[index]);
    packed[i] = word;
  }
  positions.swap(keptPositions.Kept());
  normals.swap(keptNormals.Kept());
  indices.swap(packed);
  return true;
}

}  // namespace tova::detail
