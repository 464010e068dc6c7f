// Packing the four display sections into one buffer.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "display/DisplaySections.h"
#include "tova/DisplayData.h"

using kora::CBody;
using kora::CPolygon;
using kora::CVec3f;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the buffer's words are the host's little-endian ones");
static_assert(sizeof(CVec3f) == 12 && std::is_trivially_copyable<CVec3f>::value, "points are copied as blocks");

namespace {

constexpr int kSectionCount = 4;
constexpr int kTrianglesSection = 3;
constexpr std::uint32_t kLineTag = 0xC800, kIndexedLineTag = 0xE800;
constexpr std::uint32_t kFillTag = 0x9800, kIndexedFillTag = 0xB800;
constexpr std::uint32_t kTriangleTag = 0x8800, kIndexedTriangleTag = 0xA800, kCompressedTriangleTag = 0xA810;

struct Section {
  std::vector<CVec3f> points;
  std::vector<CVec3f> normals;
  std::vector<unsigned> indices;
};

struct Sections {
  Section section[kSectionCount];
  bool compressed = false;
};

// Which sections are written, and how.
struct Format {
  // Bit s of either mask belongs to section s: 0 outline, 1 fill, 2 body lines, 3 triangles.
  int indexMask;
  int sectionMask;
  bool tagged;

  bool Indexed(int s) const { return (indexMask >> s) & 1; }
  // Points force a section to be written whatever the mask says. A mask bit alone writes it too,
  // with zero counts, so a reader still finds it.
  bool Written(int s, const Section& data) const { return !data.points.empty() || ((sectionMask >> s) & 1); }
  std::uint32_t Tag(int s, bool compressed) const {
    switch (s) {
      case 1: return Indexed(s) ? kIndexedFillTag : kFillTag;
      case kTrianglesSection:
        return compressed ? kCompressedTriangleTag : Indexed(s) ? kIndexedTriangleTag : kTriangleTag;
      default: return Indexed(s) ? kIndexedLineTag : kLineTag;
    }
  }
};

// Must count exactly what packSections writes, because the buffer is sized from it and
// BufferWriter checks no bounds. A tagged, indexed triangle section with 3 points, 3 normals and 3
// indices takes 4 + (4 + 36) + (4 + 36) + (4 + 12) = 100 bytes.
std::uint64_t sectionBytes(const Format& format, int s, const Section& data) {
  std::uint64_t bytes = (format.tagged ? 4 : 0) + 4 + 12 * std::uint64_t(data.points.size());
  if (s == kTrianglesSection) bytes += 4 + 12 * std::uint64_t(data.normals.size());
  if (format.Indexed(s)) bytes += 4 + 4 * std::uint64_t(data.indices.size());
  return bytes;
}

// Moves a cursor through a buffer it does not own. The caller must have allocated room for
// everything that is written.
class BufferWriter {
 public:
  explicit BufferWriter(char* at) : m_at(at) {}
  void Word(std::uint32_t w) { Bytes(&w, sizeof w); }
  template <class T>
  void Counted(const std::vector<T>& values) {
    Word(static_cast<std::uint32_t>(values.size()));
    Bytes(values.data(), values.size() * sizeof(T));
  }

 private:
  void Bytes(const void* data, std::size_t n) {
    // The data pointer of an empty vector may be null, which memcpy must not be given even for
    // zero bytes.
    if (n) std::memcpy(m_at, data, n);
    m_at += n;
  }
  char* m_at;
};

// The buffer of the sections, sized once; null when nothing is written or
// the size would not fit an int.
char* packSections(int& size, const Sections& sections, const Format& format) {
  std::uint64_t total = 0;
  for (int s = 0; s < kSectionCount; ++s)
    if (format.Written(s, sections.section[s])) total += sectionBytes(format, s, sections.section[s]);
  // The sum is kept in 64 bits so that it can pass INT_MAX and be caught here instead of wrapping.
  // On null, size is not set, which is why buildBuffer clears it first.
  if (total == 0 || total > static_cast<std::uint64_t>(INT_MAX)) return nullptr;
  char* buffer = new char[total];
  BufferWriter out(buffer);
  for (int s = 0; s < kSectionCount; ++s) {
    const Section& data = sections.section[s];
    if (!format.Written(s, data)) continue;
    // The order of tag, points, normals and indices is the buffer's layout; a change here needs
    // the same change in sectionBytes.
    if (format.tagged) out.Word(format.Tag(s, s == kTrianglesSection && sections.compressed));
    out.Counted(data.points);
    if (s == kTrianglesSection) out.Counted(data.normals);
    if (format.Indexed(s)) out.Counted(data.indices);
  }
  size = static_cast<int>(total);
  return buffer;
}

// first then second in one new buffer; both are released.
char* concatenate(int& size, char* first, int firstSize, char* second, int secondSize) {
  // Both buffers are owned from here on, so each return below frees whatever is not handed back.
  std::unique_ptr<char[]> a(first), b(second);
  // Without a first buffer there is no result, and a second one is simply freed.
  if (!a) return nullptr;
  if (!b) {
    size = firstSize;
    return a.release();
  }
  const std::uint64_t total = std::uint64_t(firstSize) + std::uint64_t(secondSize);
  if (total > static_cast<std::uint64_t>(INT_MAX)) return nullptr;
  char* both = new char[total];
  std::memcpy(both, a.get(), firstSize);
  std::memcpy(both + firstSize, b.get(), secondSize);
  size = static_cast<int>(total);
  return both;
}

template <class T>
const T* drawableOrNull(const T* geometry) {
  return tova::detail::isDrawable(geometry) ? geometry : nullptr;
}

// The inputs chosen for each section; null for a section left empty.
struct Inputs {
  const CPolygon* outline;
  const CPolygon* fill;
  const CBody* lines;
  const CBody* triangles;
};

// Fills the four sections from the chosen inputs and packs them. Sections live only during the
// call; the caller gets the packed buffer, allocated with new[], and its length in size.
char* buildBuffer(int& size, const Inputs& in, const Format& format, const kora::CInterval<double>* levels) {
  size = 0;
  // With kDisplayAlways set, the work goes on without any input, so that the sections named in the
  // mask are still written as empty ones.
  if (!in.outline && !in.fill && !in.lines && !in.triangles && !(format.sectionMask & kDisplayAlways))
    return nullptr;
  Sections sections;
  Section* s = sections.section;
  // A null index vector selects the kernel's plain form, so the index mask decides between plain
  // and indexed for each section separately.
  auto indicesOf = [&](int i) { return format.Indexed(i) ? &s[i].indices : nullptr; };
  tova::detail::DisplayTargets targets;
  targets.outline = &s[0].points;
  targets.outlineIndices = indicesOf(0);
  targets.fill = &s[1].points;
  targets.fillIndices = indicesOf(1);
  targets.bodyLines = &s[2].points;
  targets.bodyLineIndices = indicesOf(2);
  targets.trianglePoints = &s[3].points;
  targets.triangleNormals = &s[3].normals;
  targets.triangleIndices = indicesOf(3);

  kora::CMeshParameter param = tova::detail::displayMeshParameter();
  // The lines body is asked for its box first; the triangles body counts only if that gives none.
  const kora::CInterval<double> heights = tova::detail::displayLevels(levels, in.lines, in.triangles);
  tova::detail::appendPlanData(param, in.outline, in.fill, heights, targets);
  tova::detail::appendBodyData(param, in.lines, in.triangles, true, targets);
  // Tried only for tagged buffers, since the triangle tag is the one place that records that the
  // indices are packed. Without triangle indices compressMesh returns false and the ordinary tag
  // is used.
  if (format.tagged) sections.compressed = tova::detail::compressMesh(s[3].points, s[3].normals, s[3].indices);
  return packSections(size, sections, format);
}

constexpr int kAllIndexed = kDisplayOutline | kDisplayFill | kDisplayBodyLines | kDisplayTriangles;

}  // namespace

char* innerCreateDisplayDataBuffer(int& size, CPolygon* planPolygon, CBody* body, CPolygon* linesPolygon,
                                   CPolygon* meshPolygon, CBody* linesBody, CBody* meshBody, long long elementType,
                                   int indexMask, int sectionMask, bool ignored, bool tagged,
                                   const kora::CInterval<double>* levels) {
  (void)elementType;
  (void)ignored;
  // A drawable planPolygon serves both outline and fill, and linesPolygon and meshPolygon are then
  // ignored. Otherwise those two are tested one by one, so either may be missing. The bodies
  // follow the same rule, independently of the polygons.
  Inputs in{};
  in.outline = in.fill = drawableOrNull(planPolygon);
  if (!in.outline) {
    in.outline = drawableOrNull(linesPolygon);
    in.fill = drawableOrNull(meshPolygon);
  }
  in.lines = in.triangles = drawableOrNull(body);
  if (!in.lines) {
    in.lines = drawableOrNull(linesBody);
    in.triangles = drawableOrNull(meshBody);
  }
  return buildBuffer(size, in, Format{indexMask, sectionMask, tagged}, levels);
}

char* innerCreateDisplayDataBuffer(int& size, CBody* body, CBody* fallbackBody,
                                   const kora::CInterval<double>* levels) {
  // Both parts carry tags and indices, and kDisplayAlways lets each be built even when its inputs
  // are all null.
  constexpr Format kBodyFormat{kAllIndexed, kDisplayBodyLines | kDisplayTriangles | kDisplayAlways, true};
  constexpr Format kFallbackFormat{kAllIndexed, kDisplayBodyLines | kDisplayAlways, true};
  const CBody* usable = drawableOrNull(body);
  int firstSize = 0, secondSize = 0;
  char* first = buildBuffer(firstSize, Inputs{nullptr, nullptr, usable, usable}, kBodyFormat, levels);
  const CBody* fallback = usable ? nullptr : drawableOrNull(fallbackBody);
  // Also runs when body is usable: fallback is then null, and the part holds only the empty
  // sections of kFallbackFormat. A fallback body supplies triangles but no lines.
  char* second = first ? buildBuffer(secondSize, Inputs{nullptr, nullptr, nullptr, fallback}, kFallbackFormat, levels)
                       : nullptr;
  // Cleared here because concatenate sets size only when it returns a buffer.
  size = 0;
  return concatenate(size, first, firstSize, second, secondSize);
}

// Joins a main part, made from polygon and body, with a fallback part. Each fallback replaces only
// its own counterpart: with a usable polygon and an unusable body, the second part draws
// fallbackBody and no outline.
char* innerCreateDisplayDataBuffer(int& size, CPolygon* polygon, CBody* body, CPolygon* fallbackPolygon,
                                   CBody* fallbackBody, const kora::CInterval<double>* levels) {
  constexpr Format kElementFormat{kAllIndexed, kAllIndexed | kDisplayAlways, true};
  constexpr Format kFallbackFormat{kAllIndexed, kDisplayOutline | kDisplayBodyLines | kDisplayAlways, true};
  const CPolygon* usablePolygon = drawableOrNull(polygon);
  const CBody* usableBody = drawableOrNull(body);
  int firstSize = 0, secondSize = 0;
  char* first =
      buildBuffer(firstSize, Inputs{usablePolygon, usablePolygon, usableBody, usableBody}, kElementFormat, levels);
  // A fallback polygon gives an outline without fill, and a fallback body gives triangles without
  // lines.
  const CPolygon* outlineFallback = usablePolygon ? nullptr : drawableOrNull(fallbackPolygon);
  const CBody* bodyFallback = usableBody ? nullptr : drawableOrNull(fallbackBody);
  // Skipped when the first part failed, as concatenate would discard the second anyway.
  char* second = first ? buildBuffer(secondSize, Inputs{outlineFallback, nullptr, nullptr, bodyFallback},
                                     kFallbackFormat, levels)
                       : nullptr;
  size = 0;
  return concatenate(size, first, firstSize, second, secondSize);
}
