/*
 * Builds display buffers through innerCreateDisplayDataBuffer, parses them with
 * DisplayBufferReader and compares the sections with the kernel's own lines and meshes or with
 * lengths, areas and boxes worked out by hand. The buffer helper makes the call and read() turns
 * the bytes into sections. The layout does not describe itself, so each test that uses read() must
 * name the shapes it expects, in writing order, and these have to agree with the masks it passed.
 * A wrong shape list shows up as a failed read, because the reader also demands that no bytes are
 * left over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "display/DisplayBufferReader.h"
#include "display/DisplayFixtures.h"
#include "kora/body/MeshParameter.h"
#include "kora/curves/Line2d.h"
#include "tova/DisplayData.h"

namespace {

using display_test::Buffer;
using display_test::DisplayBufferReader;
using display_test::ReadSection;
using display_test::SectionShape;
using display_test::Triangle;
using kora::CBody;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec3d;
using kora::CVec3f;

// The first flag adds a normals list, the second an index list. A plan fill is made of triangles
// but carries no normals, so the tests read it with the line shapes too.
constexpr SectionShape kLines{false, false}, kIndexedLines{false, true};
constexpr SectionShape kTriangles{true, false}, kIndexedTriangles{true, true};

Buffer buffer(CPolygon* plan, CBody* body, CPolygon* linesPolygon, CPolygon* meshPolygon, CBody* linesBody,
              CBody* meshBody, int indexMask, int sectionMask, bool tagged,
              const kora::CInterval<double>* levels = nullptr) {
  // The size starts at −1 so that a call which never sets it cannot pass for one that reported 0.
  // The returned array is owned by the Buffer and released with delete[].
  Buffer b;
  b.size = -1;
  b.data.reset(innerCreateDisplayDataBuffer(b.size, plan, body, linesPolygon, meshPolygon, linesBody, meshBody, 5,
                                            indexMask, sectionMask, true, tagged, levels));
  return b;
}

std::vector<ReadSection> read(const Buffer& b, bool tagged, const std::vector<SectionShape>& shapes) {
  std::vector<ReadSection> sections;
  // A failed read is recorded without ending the test. The list is then padded with empty
  // sections, so callers can index up to the last expected shape without running off the end.
  EXPECT_TRUE(DisplayBufferReader(b.data.get(), b.size).Read(tagged, shapes, sections)) << "buffer of " << b.size;
  if (sections.size() != shapes.size()) sections.resize(shapes.size());
  return sections;
}

std::vector<std::uint32_t> words(const Buffer& b) {
  // Takes the words in the host's byte order, unlike the reader. A size of 0 gives an empty list,
  // and up to three trailing bytes would be dropped, so the size has to be checked separately.
  std::vector<std::uint32_t> w(b.size / 4);
  if (b.data) std::memcpy(w.data(), b.data.get(), w.size() * 4);
  return w;
}

// The length is twice the triangle's area, and the direction follows from the corner order, so one
// value serves both the area and the facing checks.
CVec3d crossOf(const Triangle& t) { return (t.p[1] - t.p[0]).Cross(t.p[2] - t.p[0]); }

// Adds unsigned areas: a flipped triangle counts in full and overlapping ones count twice. Facing
// therefore needs its own check.
double areaOf(const std::vector<Triangle>& triangles) {
  double area = 0;
  for (const Triangle& t : triangles) area += crossOf(t).Length() / 2;
  return area;
}

// Segments are index pairs (or point pairs) along the box's edges.
double lengthOf(const ReadSection& s, bool indexed) {
  // Each pair is a separate segment, not part of a strip, and an odd last entry is ignored. An
  // index past the points makes at() throw, which fails the test.
  double length = 0;
  const std::size_t n = indexed ? s.indices.size() : s.points.size();
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    const std::size_t a = indexed ? s.indices[i] : i, b = indexed ? s.indices[i + 1] : i + 1;
    length += CVec3d(s.points.at(a)).Distance(CVec3d(s.points.at(b)));
  }
  return length;
}

TEST(DisplayBuffer, BoxSectionsInOrderCoverItsSurfaceFacingOutward) {
  const auto box = display_test::Box(0, 0, 0, 1000, 2000, 3000);
  const auto plan = display_test::Plan(0, 0, 1000, 2000);
  // Index mask 15 gives all four sections an index list, which is why every shape below is an
  // indexed one.
  const Buffer b = buffer(plan.get(), box.get(), nullptr, nullptr, nullptr, nullptr, 15, 0, true);
  ASSERT_TRUE(b.data);
  const auto s = read(b, true, {kIndexedLines, kIndexedLines, kIndexedLines, kIndexedTriangles});
  EXPECT_EQ(s[0].tag, 0xE800u);
  EXPECT_EQ(s[1].tag, 0xB800u);
  EXPECT_EQ(s[2].tag, 0xE800u);
  EXPECT_EQ(s[3].tag, 0xA810u);

  // Outline at the top level, fill at the bottom one (the body's z range ± 1).
  EXPECT_EQ(display_test::boxOfPoints(s[0].points), kora::CBox3d(0, 0, 3001, 1000, 2000, 3001));
  // The perimeter of the plan: 2 × (1000 + 2000) = 6000.
  EXPECT_NEAR(lengthOf(s[0], true), 6000, 1e-3);
  EXPECT_EQ(display_test::boxOfPoints(s[1].points), kora::CBox3d(0, 0, -1, 1000, 2000, -1));
  EXPECT_NEAR(areaOf(display_test::TrianglesOf(s[1], true, false)), 2e6, 1);

  // The twelve edges of the box.
  EXPECT_NEAR(lengthOf(s[2], true), 4 * (1000 + 2000 + 3000), 1e-2);

  // Read as compressed: the high 16 bits of an index word number the normal and the low 16 the
  // position. The word 0x00020005 would mean normal 2 at position 5.
  const std::vector<Triangle> triangles = display_test::TrianglesOf(s[3], true, true);
  EXPECT_NEAR(areaOf(triangles), 2 * (1000.0 * 2000 + 2000.0 * 3000 + 1000.0 * 3000), 1);
  const CVec3d centre(500, 1000, 1500);
  for (const Triangle& t : triangles) {
    const CVec3d n = crossOf(t);
    // The box is convex, so the vector from its centre to a triangle's middle points outward. The
    // corner order must give a cross product on that side, and the stored normals must agree with
    // it.
    EXPECT_GT(n.Dot((t.p[0] + t.p[1] + t.p[2]) / 3.0 - centre), 0);
    for (const CVec3d& normal : t.n) EXPECT_GT(normal.Dot(n), 0);
  }
  // A box has eight corners and six normals.
  EXPECT_EQ(s[3].points.size(), 8u);
  EXPECT_EQ(s[3].normals.size(), 6u);

  // The same triangles as the body's own, in the kernel's order.
  kora::CMeshParameter kernel;
  std::vector<CVec3f> points, normals;
  ASSERT_TRUE(kernel.GetMesh(box.get(), 0, points, normals));
  ASSERT_EQ(triangles.size() * 3, points.size());
  // Entry i of the kernel's list is corner i % 3 of triangle i / 3, so i = 7 is corner 1 of
  // triangle 2. Exact comparison works because a float widened to double and back is unchanged.
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(CVec3f(triangles[i / 3].p[i % 3]), points[i]);
    EXPECT_EQ(CVec3f(triangles[i / 3].n[i % 3]), normals[i]);
  }
}

TEST(DisplayBuffer, UntaggedBuffersHoldTheKernelsDataUncompressed) {
  const auto box = display_test::Box(-5, -5, 10, 5, 5, 30);
  // Mask 0x8 indexes the triangles alone, so the body's lines come as plain point pairs. Without a
  // plan there are no outline or fill sections at all.
  const Buffer b = buffer(nullptr, box.get(), nullptr, nullptr, nullptr, nullptr, 0x8, 0, false);
  const auto s = read(b, false, {kLines, kIndexedTriangles});
  kora::CMeshParameter kernel;
  std::vector<CVec3f> lines, points, normals;
  std::vector<unsigned> indices;
  kernel.GetLines(box.get(), 0, 0, lines);
  kernel.GetMesh(box.get(), 0, points, normals, indices);
  EXPECT_EQ(s[0].points, lines);
  EXPECT_EQ(s[1].points, points);
  EXPECT_EQ(s[1].normals, normals);
  EXPECT_EQ(s[1].indices, std::vector<std::uint32_t>(indices.begin(), indices.end()));

  const Buffer plain = buffer(nullptr, box.get(), nullptr, nullptr, nullptr, nullptr, 0, 0, true);
  const auto p = read(plain, true, {kLines, kTriangles});
  EXPECT_EQ(p[0].tag, 0xC800u);
  EXPECT_EQ(p[1].tag, 0x8800u);
  // The areas are compared exactly, which holds when both forms give the same corners in the same
  // order.
  EXPECT_EQ(areaOf(display_test::TrianglesOf(p[1], false, false)),
            areaOf(display_test::TrianglesOf(s[1], true, false)));
}

TEST(DisplayBuffer, SectionMaskWritesEmptySections) {
  const kora::CInterval<double> levels(0, 10);
  const struct {
    int indexMask, sectionMask;
    bool tagged;
    // The whole expected buffer, word by word. With tags and indices, an empty triangles section
    // is a tag and three zero counts for points, normals and indices; a line section has no
    // normals count. The fourth row is thus 3 + 3 + 3 + 4 = 13 words, or 52 bytes. The last two
    // rows show that neither 0x10 nor the four low bits write anything alone.
    std::vector<std::uint32_t> words;
  } cases[] = {
      {0, 0x18, true, {0x8800, 0, 0}},
      {0, 0x18, false, {0, 0}},
      {0x8, 0x18, true, {0xA800, 0, 0, 0}},
      {0xF, 0x1F, true, {0xE800, 0, 0, 0xB800, 0, 0, 0xE800, 0, 0, 0xA800, 0, 0, 0}},
      {0x5, 0x15, false, {0, 0, 0, 0}},
      {0xF, 0x10, true, {}},
      {0xF, 0x0F, true, {}},
  };
  for (const auto& c : cases) {
    const Buffer b = buffer(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, c.indexMask, c.sectionMask,
                            c.tagged, &levels);
    EXPECT_EQ(b.size, static_cast<int>(4 * c.words.size())) << c.indexMask << " " << c.sectionMask;
    // When there is nothing to write the result is a null pointer with size 0, not an empty array.
    EXPECT_EQ(b.data != nullptr, !c.words.empty());
    EXPECT_EQ(words(b), c.words) << c.indexMask << " " << c.sectionMask;
  }
}

TEST(DisplayBuffer, MeshOfMoreThan65535PositionsStaysUncompressed) {
  // 456 prisms of 24 sides: 65664 positions of their own.
  const auto field = display_test::PrismField(24, 456);
  const Buffer b = buffer(nullptr, nullptr, nullptr, nullptr, nullptr, field.get(), 0x8, 0, true);
  const auto s = read(b, true, {kIndexedTriangles});
  EXPECT_EQ(s[0].tag, 0xA800u);
  EXPECT_GT(s[0].points.size(), 65535u);
  // One normal per position, so a single index serves both lists and the words are read whole, not
  // split in halves.
  EXPECT_EQ(s[0].normals.size(), s[0].points.size());
  const std::vector<Triangle> triangles = display_test::TrianglesOf(s[0], true, false);
  // A side is a chord of 2 × 10 × sin(π/24) by the height of 10, and a cap is 24 triangles with
  // two edges of 10. The prisms stand 30 apart with radius 10, so none touch and the areas simply
  // add up.
  const double sideArea = 24 * 2 * 10 * std::sin(kora::test::kPi / 24) * 10;
  const double capArea = 24 * 0.5 * 100 * std::sin(2 * kora::test::kPi / 24);
  EXPECT_NEAR(areaOf(triangles), 456 * (sideArea + 2 * capArea), 1);
}

TEST(DisplayBuffer, UnusableInputsGiveWayToTheSectionInputs) {
  // A bow tie crosses itself; an empty body has nothing to draw.
  const auto bowTie = display_test::PolylinePlan({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  const CRefPtr<CBody> empty(new kora::CCuboidBody(kora::CBox3d()));
  ASSERT_TRUE(empty->IsEmpty());
  const auto outline = display_test::Plan(0, 0, 1, 1), fill = display_test::Plan(5, 5, 7, 7);
  const auto linesBody = display_test::Box(0, 0, 0, 1, 1, 1), meshBody = display_test::Box(3, 3, 3, 4, 4, 8);
  // The bow tie gives way to separate polygons for outline and fill, the empty body to separate
  // bodies for lines and mesh. Each input has its own place, so the boxes below tell which one a
  // section came from.
  const Buffer b = buffer(bowTie.get(), empty.get(), outline.get(), fill.get(), linesBody.get(), meshBody.get(), 0,
                          0, true);
  const auto s = read(b, true, {kLines, kLines, kLines, kTriangles});
  // Levels follow the lines body.
  EXPECT_EQ(display_test::boxOfPoints(s[0].points), kora::CBox3d(0, 0, 2, 1, 1, 2));
  // The lines body spans z 0 to 1, which puts the levels at 2 and −1. The mesh body, from 3 to 8,
  // would have put them at 9 and 2.
  EXPECT_EQ(display_test::boxOfPoints(s[1].points), kora::CBox3d(5, 5, -1, 7, 7, -1));
  EXPECT_EQ(display_test::boxOfPoints(s[2].points), kora::CBox3d(0, 0, 0, 1, 1, 1));
  EXPECT_EQ(display_test::boxOfPoints(s[3].points), kora::CBox3d(3, 3, 3, 4, 4, 8));

  // Unusable section inputs are skipped too: nothing to write at all.
  const CRefPtr<CPolygon> none(new CPolygon);
  const Buffer nothing = buffer(bowTie.get(), empty.get(), none.get(), bowTie.get(), empty.get(), nullptr, 15, 0, true);
  EXPECT_FALSE(nothing.data);
  EXPECT_EQ(nothing.size, 0);

  // Non-finite and open outlines are refused before the kernel meshes them.
  const double nan = std::nan("");
  const auto notANumber = display_test::PolylinePlan({{0, 0}, {nan, 0}, {1, 1}});
  const CRefPtr<CPolygon> open(new CPolygon);
  open->NewLoop()->AddCurve(new kora::CLine2d({0, 0}, {5, 0}));
  // Each faulty outline is passed as the plan and as both section polygons, so no usable one is
  // left to fall back on.
  for (CPolygon* bad : {notANumber.get(), open.get()}) {
    const Buffer refused = buffer(bad, nullptr, bad, bad, nullptr, nullptr, 15, 0, true);
    EXPECT_FALSE(refused.data);
  }
}

TEST(DisplayBuffer, ExtrudedBodiesAddTheirSilhouettes) {
  const auto cylinder = display_test::Cylinder(500, 3000);
  // Mask 0x4 indexes the body's lines and leaves the triangles plain, the reverse of 0x8.
  const Buffer b = buffer(nullptr, cylinder.get(), nullptr, nullptr, nullptr, nullptr, 0x4, 0, false);
  const auto s = read(b, false, {kIndexedLines, kTriangles});
  kora::CMeshParameter kernel;
  std::vector<CVec3f> points;
  std::vector<unsigned> indices;
  kernel.GetLines(cylinder.get(), 0, 0, points, indices);
  // The kernel's lines, then three vertical segments (the middle and the
  // quarters of the closed arc), each point with its own index.
  ASSERT_EQ(s[0].points.size(), points.size() + 6);
  ASSERT_EQ(s[0].indices.size(), indices.size() + 6);
  EXPECT_TRUE(std::equal(points.begin(), points.end(), s[0].points.begin()));
  // The added points come in pairs, foot then top: the foot lies on the circle at z 0 and the top
  // is 3000 straight above it.
  for (std::size_t i = points.size(); i < s[0].points.size(); i += 2) {
    const CVec3d foot(s[0].points[i]), top(s[0].points[i + 1]);
    EXPECT_NEAR(std::hypot(foot.x, foot.y), 500, 1e-3);
    EXPECT_NEAR(foot.z, 0, 1e-9);
    EXPECT_NEAR(top.Distance(foot + CVec3d(0, 0, 3000)), 0, 1e-3);
  }
  // The added indices run on from the kernel's points: with P of them, the six new entries are P
  // to P + 5.
  for (std::size_t k = indices.size(); k < s[0].indices.size(); ++k)
    EXPECT_EQ(s[0].indices[k], points.size() + (k - indices.size()));
}

TEST(DisplayBuffer, ConcatenatingOverloadsFollowWithTheirFallbacks) {
  const auto box = display_test::Box(0, 0, 0, 10, 20, 30), other = display_test::Box(100, 0, 0, 110, 10, 10);
  const auto plan = display_test::Plan(0, 0, 10, 20), otherPlan = display_test::Plan(100, 0, 110, 10);
  const CRefPtr<CBody> empty(new kora::CCuboidBody(kora::CBox3d()));
  // Reused for every call below. Each reset frees the previous array, which does no harm to s
  // because the reader copies the points and indices out.
  Buffer b;

  b.data.reset(innerCreateDisplayDataBuffer(b.size, box.get(), other.get(), nullptr));
  // The first body is usable, so the second contributes only an empty line section and no
  // triangles.
  auto s = read(b, true, {kIndexedLines, kIndexedTriangles, kIndexedLines});
  EXPECT_EQ(display_test::boxOfPoints(s[1].points), kora::CBox3d(0, 0, 0, 10, 20, 30));
  EXPECT_EQ(s[2].tag, 0xE800u);
  EXPECT_TRUE(s[2].points.empty());

  b.data.reset(innerCreateDisplayDataBuffer(b.size, empty.get(), other.get(), nullptr));
  // The empty first body still leaves its two sections, both without points, and the second body's
  // triangles now follow as a fourth.
  s = read(b, true, {kIndexedLines, kIndexedTriangles, kIndexedLines, kIndexedTriangles});
  EXPECT_TRUE(s[0].points.empty() && s[1].points.empty() && s[2].points.empty());
  EXPECT_EQ(s[1].tag, 0xA800u);
  EXPECT_EQ(s[3].tag, 0xA810u);
  EXPECT_EQ(display_test::boxOfPoints(s[3].points), kora::CBox3d(100, 0, 0, 110, 10, 10));

  b.data.reset(innerCreateDisplayDataBuffer(b.size, plan.get(), box.get(), otherPlan.get(), other.get(), nullptr));
  s = read(b, true, {kIndexedLines, kIndexedLines, kIndexedLines, kIndexedTriangles, kIndexedLines, kIndexedLines});
  EXPECT_EQ(display_test::boxOfPoints(s[0].points), kora::CBox3d(0, 0, 31, 10, 20, 31));
  EXPECT_TRUE(s[4].points.empty() && s[5].points.empty());

  const CRefPtr<CPolygon> none(new CPolygon);
  // With neither a usable plan nor a body in front, the four leading sections are still written
  // and three more follow from the fallbacks.
  b.data.reset(innerCreateDisplayDataBuffer(b.size, none.get(), nullptr, otherPlan.get(), other.get(), nullptr));
  s = read(b, true, {kIndexedLines, kIndexedLines, kIndexedLines, kIndexedTriangles, kIndexedLines, kIndexedLines,
                     kIndexedTriangles});
  // The second buffer's levels follow the fallback body.
  EXPECT_EQ(display_test::boxOfPoints(s[4].points), kora::CBox3d(100, 0, 11, 110, 10, 11));
  EXPECT_EQ(display_test::boxOfPoints(s[6].points), kora::CBox3d(100, 0, 0, 110, 10, 10));
  EXPECT_EQ(s[6].tag, 0xA810u);
}

}  // namespace
