/*
 * Checks the triangles and line segments that CMeshParameter makes from bodies, polygons and curve
 * chains under a distance and an angle tolerance. Plain output takes three points per triangle or
 * two per segment, while the indexed forms return points plus indices into them. Curved shapes are
 * compared with exact volumes, areas and lengths within a margin for chord error, and boxes by
 * exact counts. Bad input must return false and leave the output vectors empty.
 */
#include <gtest/gtest.h>

#include <thread>

#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/body/CuboidBody.h"
#include "kora/body/MeshParameter.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;

// The triangles enclose the body's volume and face outward; every point's
// normal agrees with its triangle's.
void ExpectClosedOutwardMesh(const CBody& body, double distance, double angle, double relTol) {
  EXPECT_NEAR(test::MeshVolume(body, distance, angle), body.Volume(), relTol * body.Volume());
  CMeshParameter mesh(distance, angle, 0);
  std::vector<CVec3f> points, normals;
  ASSERT_TRUE(mesh.GetMesh(&body, 0, points, normals));
  ASSERT_EQ(points.size(), normals.size());
  // Three consecutive points form one triangle, each with its own normal, so the loop below may
  // read up to i + 2.
  ASSERT_EQ(points.size() % 3, 0u);
  for (size_t i = 0; i < points.size(); i += 3) {
    // The winding of the three points sets the direction of this vector. Its length is left as it
    // is because only the sign of the dot product counts; a triangle without area gives 0 and
    // fails as well.
    const CVec3f n = (points[i + 1] - points[i]).Cross(points[i + 2] - points[i]);
    for (int k = 0; k < 3; ++k) EXPECT_GT(n.Dot(normals[i + k]), 0) << "triangle " << i / 3;
  }
}

TEST(MeshParameter, MeshesEncloseTheVolumeAndFaceOutward) {
  GBodyBuilder builder(true, true);
  CBooleanOperate op(true, true, true, true);
  CCuboidBody box(CBox3d(-1, -2, 0, 3, 2, 1));
  CRefPtr<CBody> ball = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 100);
  CRefPtr<CBody> cone = builder.ConeBody({0, 0, 0}, {0, 0, 30}, 10);
  CRefPtr<CBody> cavity = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 50);
  // Removing radius 50 from radius 100 leaves 7/8 of the ball. The mesh only reaches that volume
  // if the inner wall faces into the cavity, away from the material, and so counts as negative.
  CRefPtr<CBody> hollow = op.Subtract(ball, cavity, nullptr);
  // Flat faces have no chord error, so the box must match to 1e-9 even with a distance tolerance
  // of 50. The curved bodies are allowed 1 or 2 percent.
  ExpectClosedOutwardMesh(box, 50, 0.35, 1e-9);
  ExpectClosedOutwardMesh(*ball, 2, 0.2, 2e-2);
  ExpectClosedOutwardMesh(*cone, 0.1, 0.1, 1e-2);
  ExpectClosedOutwardMesh(*hollow, 2, 0.2, 2e-2);
}

TEST(MeshParameter, FinerTolerancesApproachTheVolume) {
  GBodyBuilder builder(true, true);
  CRefPtr<CBody> ball = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 100);
  const double exact = ball->Volume();
  const double coarse = exact - test::MeshVolume(*ball, 5, 0.35);
  const double fine = exact - test::MeshVolume(*ball, 0.5, 0.1);
  EXPECT_GT(coarse, 0);  // chords lie inside a convex body
  EXPECT_GT(fine, 0);
  // Chord error falls with the square of the step, so going from an angle of 0.35 to 0.1 could cut
  // it about 12 times; asking for 4 leaves room for steps rounded to whole numbers.
  EXPECT_LT(fine, coarse / 4);
}

TEST(MeshParameter, ThreadsMeshingOneBodyDoNotDisturbEachOther) {
  GBodyBuilder builder(true, true);
  CRefPtr<CBody> ball = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 10);
  std::vector<CVec3f> coarse[2], fine[2], normals;
  // Each thread writes only its own vectors: slot 1 and normals here, slot 0 and n in the main
  // thread. The body is what they share. The two threads also mesh in opposite order, coarse first
  // here and fine first there.
  std::thread other([&] {
    CMeshParameter(0.5, 0.3, 0).GetMesh(ball, 0, coarse[1], normals);
    CMeshParameter(0.05, 0.1, 0).GetMesh(ball, 0, fine[1], normals);
  });
  std::vector<CVec3f> n;
  CMeshParameter(0.05, 0.1, 0).GetMesh(ball, 0, fine[0], n);
  CMeshParameter(0.5, 0.3, 0).GetMesh(ball, 0, coarse[0], n);
  // The comparisons must wait for the join, as reading the vectors while the other thread still
  // fills them would be a data race.
  other.join();
  // Each tolerance gives its own mesh, the same in both threads and whatever ran first.
  EXPECT_EQ(coarse[0], coarse[1]);
  EXPECT_EQ(fine[0], fine[1]);
  EXPECT_LT(coarse[0].size(), fine[0].size());
}

TEST(MeshParameter, RelativeToleranceScalesWithTheBody) {
  GBodyBuilder builder(true, true);
  CRefPtr<CBody> small = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 1);
  CRefPtr<CBody> large = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 1000);
  // With an absolute distance of 0.01 the step angle would be about sqrt(8 * 0.01 / r), or 0.28
  // for radius 1 but 0.009 for radius 1000, and the point counts would differ widely. The loose
  // angle of 1.0 keeps the distance in charge.
  CMeshParameter relative(0.01, 1.0, CMeshParameter::kRelative);
  std::vector<CVec3f> a, b, n;
  ASSERT_TRUE(relative.GetMesh(small, 0, a, n));
  ASSERT_TRUE(relative.GetMesh(large, 0, b, n));
  EXPECT_EQ(a.size(), b.size());
}

TEST(MeshParameter, IndexedFormsMatchThePlainOnes) {
  CCuboidBody box(CBox3d(0, 0, 0, 1, 1, 1));
  CMeshParameter mesh;
  // The indexed output vectors start with one entry each, to show that new points are appended and
  // that indices count from the start of the whole vector.
  std::vector<CVec3f> points, normals, ipoints{CVec3f(9, 9, 9)}, inormals{CVec3f(0, 0, 1)};
  std::vector<unsigned> indices;
  ASSERT_TRUE(mesh.GetMesh(&box, 0, points, normals));
  ASSERT_TRUE(mesh.GetMesh(&box, 0, ipoints, inormals, indices));
  EXPECT_EQ(points.size(), 36u);  // twelve triangles
  ASSERT_EQ(indices.size(), points.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    ASSERT_GE(indices[i], 1u);  // counted after the point already there
    EXPECT_EQ(ipoints[indices[i]], points[i]);
  }

  std::vector<CVec3f> lines, lpoints;
  std::vector<unsigned> lindices;
  ASSERT_TRUE(mesh.GetLines(&box, 0, 0, lines));
  ASSERT_TRUE(mesh.GetLines(&box, 0, 0, lpoints, lindices));
  EXPECT_EQ(lines.size(), 24u);  // twelve edges of one segment each
  ASSERT_EQ(lindices.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lpoints[lindices[i]], lines[i]);
}

TEST(MeshParameter, SeamsOnlyOnRequestAndNothingForBadBodies) {
  GBodyBuilder builder(true, true);
  CRefPtr<CBody> cylinder = builder.ConeBody({0, 0, 0}, {0, 0, 10}, 5, 5);
  CMeshParameter mesh(0.1, 0.2, 0);
  std::vector<CVec3f> plain, withSeam;
  ASSERT_TRUE(mesh.GetLines(cylinder, 0, 0, plain));
  ASSERT_TRUE(mesh.GetLines(cylinder, 0, 1, withSeam));
  // The seam is one straight segment from rim to rim, so it adds exactly two points.
  EXPECT_EQ(withSeam.size(), plain.size() + 2);
  for (const CVec3f& p : plain) EXPECT_TRUE(std::fabs(p.z) < 1e-4 || std::fabs(p.z - 10) < 1e-4);

  CCuboidBody empty(CBox3d(0, 0, 0, 0, 0, 0));
  std::vector<CVec3f> points, normals;
  EXPECT_FALSE(mesh.GetMesh(nullptr, 0, points, normals));
  EXPECT_FALSE(mesh.GetMesh(&empty, 0, points, normals));
  EXPECT_FALSE(mesh.GetLines(nullptr, 0, 0, points));
  EXPECT_TRUE(points.empty());
  // Extreme tolerances are bounded rather than obeyed literally.
  for (double d : {1.7976931348623157e308, 1e-300, -1.0}) {
    // Taken literally, a distance of 1e-300 on radius 5 would need steps of about 1e-150, which no
    // mesh could hold. The checks below ask for some triangles, but fewer than a million.
    CMeshParameter extreme(d, 1.0472, 0);
    std::vector<CVec3f> p, n;
    ASSERT_TRUE(extreme.GetMesh(cylinder, 0, p, n));
    EXPECT_GT(p.size(), 0u);
    EXPECT_LT(p.size(), 3000000u);
  }
}

}  // namespace
}  // namespace kora

namespace kora {
namespace {

// Signed area of the triangle starting at index i, seen from above: (0,0), (1,0), (0,1) gives 0.5,
// and swapping two corners gives -0.5. Taking z alone is enough because the triangles lie at one
// height.
double TriangleArea(const std::vector<CVec3f>& t, size_t i) {
  return 0.5 * (t[i + 1] - t[i]).Cross(t[i + 2] - t[i]).z;
}

TEST(MeshParameter, PolygonMeshCoversTheRegionFacingUp) {
  CRefPtr<CPolygon> holed = test::Rectangle(0, 0, 4, 3);
  test::AddPolyline(*holed, {{1, 1}, {1, 2}, {2, 2}, {2, 1}});
  CRefPtr<CPolygon> disc = test::Circle({0, 0}, 100);
  CMeshParameter mesh(0.5, 0.2, 0);
  for (CPolygon* p : {holed.get(), disc.get()}) {
    std::vector<CVec3f> triangles;
    ASSERT_TRUE(mesh.PolygonToMesh(p, 7, triangles));
    double area = 0;
    for (size_t i = 0; i < triangles.size(); i += 3) {
      EXPECT_GT(TriangleArea(triangles, i), 0);
      area += TriangleArea(triangles, i);
    }
    for (const CVec3f& v : triangles) EXPECT_EQ(v.z, 7.0f);
    // Chords cut the circle's area by less than the deflection times its perimeter.
    EXPECT_LE(area, p->Area() * (1 + 1e-6));
    // For the disc this allows a loss of about 314 out of 31416, or 1 percent.
    EXPECT_GE(area, p->Area() - 0.5 * 2 * kPi * 100);
  }
  std::vector<CVec3f> points, none;
  std::vector<unsigned> indices;
  ASSERT_TRUE(mesh.PolygonToMesh(holed, 0, points, indices));
  EXPECT_EQ(indices.size() % 3, 0u);
  EXPECT_FALSE(mesh.PolygonToMesh(nullptr, 0, none));
  EXPECT_FALSE(mesh.PolygonToMesh(holed, std::nan(""), none));
  EXPECT_TRUE(none.empty());
}

TEST(MeshParameter, PolygonLinesFollowTheBoundary) {
  CRefPtr<CPolygon> disc = test::Circle({0, 0}, 100);
  CMeshParameter mesh(0.5, 0.2, 0);
  std::vector<CVec3f> lines;
  ASSERT_TRUE(mesh.PolygonToLines(disc, 2, lines));
  ASSERT_EQ(lines.size() % 2, 0u);
  double length = 0;
  for (size_t i = 0; i < lines.size(); i += 2) {
    length += (lines[i + 1] - lines[i]).Length();
    EXPECT_NEAR(CVec3d(lines[i]).Length(), std::sqrt(100.0 * 100 + 4), 1e-3);
    // Every chord stays within the distance tolerance of the arc.
    const CVec3f mid = (lines[i] + lines[i + 1]) * 0.5f;
    // A chord strays furthest from its arc at the middle. The height of 2 is left out of the
    // distance, and the extra 1e-3 absorbs float rounding.
    EXPECT_LE(100 - std::hypot(mid.x, mid.y), 0.5 + 1e-3);
  }
  EXPECT_NEAR(length, 2 * kPi * 100, 2 * kPi * 100 * 1e-3);

  // A loop of a polygon, or an open chain, on its own.
  std::vector<CVec3f> chainLines, points;
  std::vector<unsigned> indices;
  CRefPtr<CPolygon> rect = test::Rectangle(0, 0, 2, 1);
  ASSERT_TRUE(mesh.GetLines(rect->GetLoop(0), 0, chainLines));
  EXPECT_EQ(chainLines.size(), 8u);
  CCoedgeList open;
  open.AddCurve(new CLine2d({0, 0}, {1, 0}));
  // The arc starts at (1, 0), where the line ends, and turns a quarter about (1, 1) to finish at
  // (2, 1), the last point expected below.
  open.AddCurve(new CArc2d(CVec2d(1, 1), 1, -kPi / 2, 0, 1));
  ASSERT_TRUE(mesh.GetLines(&open, 0, points, indices));
  // An open chain of n points has n - 1 segments with two indices each; closing it would take one
  // segment more.
  EXPECT_EQ(indices.size(), 2 * (points.size() - 1));
  EXPECT_NEAR(points.back().x, 2, 1e-6);
  EXPECT_NEAR(points.back().y, 1, 1e-6);
  EXPECT_FALSE(mesh.GetLines(static_cast<const CCoedgeList*>(nullptr), 0, chainLines));
}

}  // namespace
}  // namespace kora
