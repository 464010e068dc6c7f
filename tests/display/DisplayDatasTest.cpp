/*
 * Checks the functions that append display geometry to the caller's vectors, with no byte buffer
 * in between. Results are compared with the kernel's lines and mesh or with figures worked out by
 * hand, and mesh vectors are put into a ReadSection so that TrianglesOf can expand them. Because
 * the functions append, several tests fill vectors beforehand or call twice on the same ones, and
 * then check sizes and index offsets against what was already there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/DisplayBufferReader.h"
#include "display/DisplayFixtures.h"
#include "kora/body/MeshParameter.h"
#include "kora/curves/Arc2d.h"
#include "tova/DisplayData.h"

namespace {

using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::CVec3d;
using kora::CVec3f;

// The triangle list of a plain fill.
double fillArea(const std::vector<CVec3f>& corners) {
  // Only the points are set, so the corners are taken three at a time without indices or normals.
  // The area is signed through z: a clockwise triangle subtracts, so the expected positive totals
  // also require the fill to face up.
  display_test::ReadSection fill;
  fill.points = corners;
  double area = 0;
  for (const auto& t : display_test::TrianglesOf(fill, false, false))
    area += (t.p[1] - t.p[0]).Cross(t.p[2] - t.p[0]).z / 2;
  return area;
}

TEST(DisplayDatas, PolygonAndBodyAtHeightZero) {
  const auto plan = display_test::Plan(0, 0, 30, 20);
  const auto cylinder = display_test::Cylinder(10, 40);
  std::vector<CVec3f> outline, fill, lines, points, normals;
  // The last argument is 77, yet the outline must stay at z 0 and the mesh must equal the one the
  // kernel gives for 0.
  getDisplayDatas(plan.get(), cylinder.get(), &outline, &fill, &lines, &points, &normals, 77);
  ASSERT_FALSE(outline.empty());
  for (const CVec3f& p : outline) EXPECT_EQ(p.z, 0.0f);
  EXPECT_NEAR(fillArea(fill), 600, 1e-3);

  kora::CMeshParameter kernel;
  std::vector<CVec3f> kernelLines, kernelPoints, kernelNormals;
  kernel.GetLines(cylinder.get(), 0, 0, kernelLines);
  kernel.GetMesh(cylinder.get(), 0, kernelPoints, kernelNormals);
  // The kernel's lines and three silhouettes.
  EXPECT_EQ(lines.size(), kernelLines.size() + 6);
  EXPECT_EQ(points, kernelPoints);
  EXPECT_EQ(normals, kernelNormals);

  // Triangles need both vectors; appending keeps what was there.
  std::vector<CVec3f> onlyPoints{CVec3f(1, 2, 3)};
  // Points without a normals vector add nothing, so the single entry stays alone. The next call
  // passes every vector but no plan or body, and must leave the sizes as they are.
  getDisplayDatas(nullptr, cylinder.get(), nullptr, nullptr, nullptr, &onlyPoints, nullptr, 0);
  EXPECT_EQ(onlyPoints.size(), 1u);
  getDisplayDatas(nullptr, nullptr, &outline, &fill, &lines, &points, &normals, 0);
  EXPECT_EQ(points.size(), kernelPoints.size());
}

TEST(DisplayDatas, TwoOuterLoopsDrawBothOutlinesAndFillTheLarger) {
  // Two counter-clockwise loops: a 10 × 10 square and a 4 × 4 one inside it.
  for (bool largerFirst : {true, false}) {
    // The loops are added in both orders, so the choice of the larger one cannot depend on which
    // comes first.
    CRefPtr<CPolygon> plan(new CPolygon);
    kora::test::AddPolyline(*plan, largerFirst ? std::vector<CVec2d>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}
                                               : std::vector<CVec2d>{{3, 3}, {7, 3}, {7, 7}, {3, 7}});
    kora::test::AddPolyline(*plan, largerFirst ? std::vector<CVec2d>{{3, 3}, {7, 3}, {7, 7}, {3, 7}}
                                               : std::vector<CVec2d>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    std::vector<CVec3f> outline, fill;
    getDisplayDatas(plan.get(), nullptr, &outline, &fill, nullptr, nullptr, nullptr, 0);
    double length = 0;
    for (std::size_t i = 0; i + 1 < outline.size(); i += 2)
      length += CVec3d(outline[i]).Distance(CVec3d(outline[i + 1]));
    // Both perimeters count: 4 × 10 + 4 × 4 = 56.
    EXPECT_NEAR(length, 40 + 16, 1e-4) << largerFirst;
    // The fill is the larger square alone. Cutting the smaller one out would give 84, and filling
    // both would give 116.
    EXPECT_NEAR(fillArea(fill), 100, 1e-4) << largerFirst;
  }
}

TEST(DisplayDatas, CompressedFormExpandsToTheSameTriangles) {
  const auto box = display_test::Box(0, 0, 0, 100, 50, 20);
  const auto plan = display_test::Plan(0, 0, 100, 50);
  std::vector<CVec3f> outline, fill, lines, points, normals;
  std::vector<unsigned> outlineIndices, fillIndices, lineIndices, indices;
  const kora::CInterval<double> levels(-10, 40);
  getDisplayDatasCompressed(plan.get(), box.get(), &outline, &outlineIndices, &fill, &fillIndices, &lines,
                            &lineIndices, &points, &normals, &indices, 0, &levels);
  // The levels passed in decide the heights, one above 40 and one below −10; the box's own range
  // of 0 to 20 plays no part.
  EXPECT_EQ(display_test::boxOfPoints(outline), kora::CBox3d(0, 0, 41, 100, 50, 41));
  EXPECT_EQ(display_test::boxOfPoints(fill), kora::CBox3d(0, 0, -11, 100, 50, -11));
  EXPECT_FALSE(outlineIndices.empty());
  EXPECT_FALSE(fillIndices.empty());
  EXPECT_EQ(points.size(), 8u);
  EXPECT_EQ(normals.size(), 6u);

  std::vector<CVec3f> plainPoints, plainNormals;
  getDisplayDatas(nullptr, box.get(), nullptr, nullptr, nullptr, &plainPoints, &plainNormals, 0);
  // The three lists together form what TrianglesOf expects of a compressed section: index words
  // with the normal number in the high half and the position number in the low half.
  display_test::ReadSection packed;
  packed.points = points;
  packed.normals = normals;
  packed.indices.assign(indices.begin(), indices.end());
  const auto triangles = display_test::TrianglesOf(packed, true, true);
  // The plain form repeats a point for every corner, so its size is three times the number of
  // triangles and entry i belongs to triangle i / 3, corner i % 3.
  ASSERT_EQ(triangles.size() * 3, plainPoints.size());
  for (std::size_t i = 0; i < plainPoints.size(); ++i) {
    EXPECT_EQ(CVec3f(triangles[i / 3].p[i % 3]), plainPoints[i]);
    EXPECT_EQ(CVec3f(triangles[i / 3].n[i % 3]), plainNormals[i]);
  }

  // Silhouettes join unindexed body lines only.
  const auto cylinder = display_test::Cylinder(10, 40);
  std::vector<CVec3f> indexedLines, plainLines;
  std::vector<unsigned> indexedLineIndices;
  getDisplayDatasCompressed(nullptr, cylinder.get(), nullptr, nullptr, nullptr, nullptr, &indexedLines,
                            &indexedLineIndices, nullptr, nullptr, nullptr, 0, nullptr);
  getDisplayDatasCompressed(nullptr, cylinder.get(), nullptr, nullptr, nullptr, nullptr, &plainLines, nullptr,
                            nullptr, nullptr, nullptr, 0, nullptr);
  // An unindexed list has one point for each segment end, as the index list has one entry, so the
  // two counts differ only by the three silhouettes of two points each.
  EXPECT_EQ(plainLines.size(), indexedLineIndices.size() + 6);
}

TEST(DisplayDatas, CompressionRefusedAboveSixteenBitNumbers) {
  // Already 65530 positions: the box's 24 take the lists past 65535.
  const auto box = display_test::Box(0, 0, 0, 1, 1, 1);
  // Both lists are filled beforehand because the limit applies to the numbers after appending:
  // 65530 + 24 = 65554 no longer fits in 16 bits.
  std::vector<CVec3f> points(65530, CVec3f(0, 0, 0)), normals(65530, CVec3f(0, 0, 1));
  std::vector<unsigned> indices;
  getDisplayDatasCompressed(nullptr, box.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &points,
                            &normals, &indices, 0, nullptr);
  // The box adds 24 positions with a normal each, not the 8 and 6 of the compressed form, and its
  // indices start after the entries already present.
  EXPECT_EQ(points.size(), 65530u + 24u);
  EXPECT_EQ(normals.size(), points.size());
  for (unsigned i : indices) EXPECT_GE(i, 65530u);
}

TEST(DisplayDatas, SilhouettesOnlyForExtrudedCurves) {
  // A slot: two open half-circle ends, one segment each; lines add none.
  CRefPtr<CPolygon> slot(kora::testing::PolygonOf({kora::testing::Slot(100, 20)}));
  // The frame turns the plan a quarter and lifts it by 5: a plan point (x, y) lands at (−y, x, 5),
  // so (120, 0) becomes (0, 120, 5).
  kora::CCoord3d frame(CVec3d(0, 0, 5), CVec3d(0, 1, 0), CVec3d(-1, 0, 0));
  CRefPtr<kora::CBody> body(new kora::CExtrudedBody(frame, 50, slot.get(), true));
  kora::CMeshParameter unused;
  // One point is already in the list, so the new indices must start at 1 and not at 0.
  std::vector<CVec3f> lines{CVec3f(9, 9, 9)};
  std::vector<unsigned> indices;
  wire3dExtrudedBody(body.get(), unused, lines, &indices);
  ASSERT_EQ(lines.size(), 1u + 4u);
  EXPECT_EQ(indices, (std::vector<unsigned>{1, 2, 3, 4}));
  // The middles of the ends, (120, 0) and (−20, 0), in the turned frame.
  EXPECT_LT(CVec3d(lines[1]).Distance(CVec3d(0, 120, 5)), 1e-4);
  EXPECT_LT(CVec3d(lines[2]).Distance(CVec3d(0, 120, 55)), 1e-4);
  EXPECT_LT(CVec3d(lines[3]).Distance(CVec3d(0, -20, 5)), 1e-4);

  const auto box = display_test::Box(0, 0, 0, 1, 1, 1);
  // A body that is not extruded and a null body both add nothing, so the size stays at 5.
  wire3dExtrudedBody(box.get(), unused, lines, &indices);
  wire3dExtrudedBody(nullptr, unused, lines, nullptr);
  EXPECT_EQ(lines.size(), 5u);
}

TEST(DisplayDatas, FaultyPolygonsAndEmptyBodiesDrawNothingOrWhatTheyHold) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const CRefPtr<CPolygon> empty(new CPolygon);
  empty->NewLoop();
  const CRefPtr<kora::CBody> emptyBody(new kora::CCuboidBody(kora::CBox3d()));
  // In turn: a NaN, an infinity, an outline crossing itself, coordinates whose products overflow a
  // double (1e300 × 1e300), three equal points, and a loop without curves.
  const CRefPtr<CPolygon> faulty[] = {
      display_test::PolylinePlan({{0, 0}, {nan, 0}, {1, 1}}),
      display_test::PolylinePlan({{0, 0}, {inf, 0}, {1, 1}}),
      display_test::PolylinePlan({{0, 0}, {10, 10}, {10, 0}, {0, 10}}),
      display_test::PolylinePlan({{0, 0}, {1e300, 0}, {0, 1e300}}),
      display_test::PolylinePlan({{0, 0}, {0, 0}, {0, 0}}),
      empty};
  for (const CRefPtr<CPolygon>& plan : faulty) {
    std::vector<CVec3f> outline, fill, lines, points, normals;
    std::vector<unsigned> outlineIndices, fillIndices, indices;
    getDisplayDatas(plan.get(), emptyBody.get(), &outline, &fill, &lines, &points, &normals, 0);
    // Appends to the vectors the plain call has just used, so the compressed indices have to allow
    // for any points that call left behind.
    getDisplayDatasCompressed(plan.get(), emptyBody.get(), &outline, &outlineIndices, &fill, &fillIndices, &lines,
                              nullptr, &points, &normals, &indices, 0, nullptr);
    EXPECT_TRUE(lines.empty() && points.empty() && normals.empty() && indices.empty());
    // Outline and fill may hold points or stay empty; what is required is that every index refers
    // to an existing one.
    for (unsigned i : outlineIndices) EXPECT_LT(i, outline.size());
    for (unsigned i : fillIndices) EXPECT_LT(i, fill.size());
  }
}

TEST(DisplayDatas, DirectionArrowHeadsAreAThirdOfTheLengthUpTo600) {
  const double s = std::sqrt(0.5);
  const struct {
    double length, head;
  } cases[] = {{3000, 600}, {300, 100}, {1800, 600}, {0, 0}};
  // The arrow is centred on (100, 200). For length 300 it runs from x = −50 to 250 with a head of
  // 100, whose strokes start 100 × √0.5 ≈ 70.7 back from the tip and as far to each side. Length
  // 3000 would give 1000 and is held to 600, while 1800 lands exactly on the limit.
  for (const auto& c : cases) {
    std::vector<CVec3f> lines;
    getDirLineData(lines, CVec2d(100, 200), CVec2d(1, 0), c.length, 7);
    // Three segments of two points: the shaft, then the two head strokes, each ending at the tip.
    // Length 0 still gives all six points, gathered in one place.
    ASSERT_EQ(lines.size(), 6u);
    const float tip = static_cast<float>(100 + c.length / 2);
    EXPECT_EQ(lines[0], CVec3f(static_cast<float>(100 - c.length / 2), 200, 7));
    EXPECT_EQ(lines[1], CVec3f(tip, 200, 7));
    EXPECT_EQ(lines[3], lines[1]);
    EXPECT_EQ(lines[5], lines[1]);
    EXPECT_NEAR(lines[2].x, tip - c.head * s, 1e-3);
    EXPECT_NEAR(lines[2].y, 200 + c.head * s, 1e-3);
    EXPECT_NEAR(lines[4].x, tip - c.head * s, 1e-3);
    EXPECT_NEAR(lines[4].y, 200 - c.head * s, 1e-3);
  }
}

}  // namespace
