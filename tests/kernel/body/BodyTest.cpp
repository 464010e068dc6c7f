#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "kora/body/BooleanOperate.h"
#include "kora/body/CuboidBody.h"
#include "kora/body/Edge.h"
#include "kora/body/Face.h"
#include "kora/body/PolyhedronBody.h"
#include "kora/body/TopoTrack.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::BoxNear;

TEST(Body, CuboidKeepsItsBoxAndVolume) {
  const CBox3d box(1, 2, 3, 4, 6, 8);
  CCuboidBody body(box);
  EXPECT_EQ(body.Type(), CBody::kCuboidBody);
  EXPECT_TRUE(body.IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body.Volume(), 3 * 4 * 5, 1e-9);
  EXPECT_TRUE(BoxNear(body.Box(), box, 1e-9));
  EXPECT_EQ(body.FaceCount(), 6);
  EXPECT_EQ(body.GetEdges().size(), 12u);
}

TEST(Body, DegenerateCuboidsAreEmpty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const CBox3d& box : {CBox3d(), CBox3d(0, 0, 0, 1, 1, 0), CBox3d(0, 0, 0, 1, -1, 1),
                            CBox3d(0, 0, 0, nan, 1, 1), CBox3d(0, 0, 0, 1e300, 1, 1)}) {
    CCuboidBody body(box);
    EXPECT_TRUE(body.IsEmpty());
    EXPECT_FALSE(body.IsValid(CBody::kFullCheck));
    EXPECT_EQ(body.Volume(), 0);
    EXPECT_FALSE(body.Box().IsValid());
  }
}

TEST(Body, CloneIsIndependent) {
  CRefPtr<CBody> a = new CCuboidBody(CBox3d(0, 0, 0, 1, 1, 1));
  CRefPtr<CBody> b = a->Clone();
  EXPECT_EQ(b->Type(), CBody::kCuboidBody);
  ASSERT_TRUE(b->Transform(CMatrix4d::Translation({10, 0, 0})));
  EXPECT_TRUE(BoxNear(a->Box(), CBox3d(0, 0, 0, 1, 1, 1), 1e-9));
  EXPECT_TRUE(BoxNear(b->Box(), CBox3d(10, 0, 0, 11, 1, 1), 1e-9));
  EXPECT_TRUE(BoxNear(static_cast<CCuboidBody*>(b.get())->CuboidBox(), CBox3d(10, 0, 0, 11, 1, 1), 1e-9));
}

TEST(Body, TransformsKeepVolumeSignAndValidity) {
  const CVec3d o(0, 0, 0);
  struct Case {
    const char* name;
    CMatrix4d m;
    double volumeFactor;
    bool staysCuboid;
  };
  CMatrix4d shear;
  shear.m[1][0] = 0.5;
  const Case cases[] = {
      {"rotation", CMatrix4d::Rotation({1, 1, 1}, o, 0.7), 1, false},
      {"mirror", CMatrix4d::Reflection(CCoord3d()), 1, false},
      {"scale", CMatrix4d::Scaling(2), 8, true},
      {"shear", shear, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCuboidBody body(CBox3d(0, 0, 0, 2, 3, 4));
    ASSERT_TRUE(body.Transform(c.m));
    EXPECT_NEAR(body.Volume(), 24 * c.volumeFactor, 1e-6);
    EXPECT_TRUE(body.IsValid(CBody::kFullCheck));
    EXPECT_EQ(body.Type() == CBody::kCuboidBody, c.staysCuboid);
  }
}

TEST(Body, RefusesSingularAndProjectiveMaps) {
  CCuboidBody body(CBox3d(0, 0, 0, 1, 1, 1));
  CMatrix4d projective;
  projective.m[0][3] = 1;
  CMatrix4d nan;
  nan.m[3][0] = std::numeric_limits<double>::quiet_NaN();
  for (const CMatrix4d& m : {CMatrix4d::Scaling(0), projective, nan}) EXPECT_FALSE(body.Transform(m));
  EXPECT_NEAR(body.Volume(), 1, 1e-12);
  EXPECT_EQ(body.Type(), CBody::kCuboidBody);
}

TEST(Body, ValidityReportNamesTheFailure) {
  CCuboidBody empty(CBox3d(0, 0, 0, 0, 0, 0));
  std::ostringstream report;
  EXPECT_FALSE(empty.IsValid(CBody::kDefaultCheck, &report));
  EXPECT_NE(report.str().find("no face"), std::string::npos);
  EXPECT_TRUE(empty.IsValid(0));
}

TEST(Body, FacesFaceOutwardWithCounterClockwiseLoops) {
  CCuboidBody body(CBox3d(0, 0, 0, 1, 2, 3));
  const CVec3d centre(0.5, 1, 1.5);
  for (const CRefPtr<CFace>& face : body.GetFaces()) {
    ASSERT_TRUE(face->IsPlane());
    const CVec3d n = face->Normal();
    EXPECT_GT((face->Point() - centre).Dot(n), 0);
    const auto loops = face->GetLoopPoints();
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 4u);
    const CVec3d& a = loops[0][0];
    EXPECT_GT((loops[0][1] - a).Cross(loops[0][2] - a).Dot(n), 0);
    EXPECT_EQ(face->GetEdges().size(), 4u);
  }
}

TEST(Body, MergeFacesUnitesCoplanarFacesAndTracksThem) {
  CCuboidBody a(CBox3d(0, 0, 0, 1, 1, 1)), b(CBox3d(1, 0, 0, 2, 1, 1));
  CRefPtr<CBody> u = CBooleanOperate(true, true, false, true).Unite(&a, &b, nullptr);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->FaceCount(), 10);
  CTopoTrack track;
  ASSERT_TRUE(u->MergeFaces(1e-4, 5e-5, &track));
  EXPECT_EQ(u->FaceCount(), 6);
  EXPECT_NEAR(u->Volume(), 2, 1e-9);
  EXPECT_TRUE(u->IsValid(CBody::kFullCheck));
  ASSERT_EQ(track.FaceCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(track.GetOrigin(i).operand, 0);
  EXPECT_FALSE(u->MergeFaces(std::numeric_limits<double>::quiet_NaN(), 0, nullptr));
}

TEST(Body, PolyhedronBetweenRingsWithSlopedTop) {
  // A 2 × 3 × 1 box whose top rises by 0.5 along y = 0 and by 1 along y = 3.
  const CVec3d top[] = {{0, 0, 1.5}, {2, 0, 1.5}, {2, 3, 2}, {0, 3, 2}};
  const CVec3d bottom[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
  CPolyhedronBody body(4, top, bottom);
  EXPECT_EQ(body.Type(), CBody::kPolyhedronBody);
  EXPECT_TRUE(body.IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body.Volume(), 2 * 3 * 1.75, 1e-9);
  EXPECT_TRUE(BoxNear(body.Box(), CBox3d(0, 0, 0, 2, 3, 2), 1e-9));
  EXPECT_EQ(body.PolyFaces().size(), 6u);
  // Rings given the other way round make the same body.
  const CVec3d topRev[] = {top[3], top[2], top[1], top[0]};
  const CVec3d bottomRev[] = {bottom[3], bottom[2], bottom[1], bottom[0]};
  EXPECT_NEAR(CPolyhedronBody(4, topRev, bottomRev).Volume(), 10.5, 1e-9);
}

TEST(Body, PolyhedronSplitsTwistedSidesAndMergesAnApex) {
  const CVec3d base[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const CVec3d apex[] = {{0.5, 0.5, 3}, {0.5, 0.5, 3}, {0.5, 0.5, 3}, {0.5, 0.5, 3}};
  CPolyhedronBody pyramid(4, base, apex);
  EXPECT_TRUE(pyramid.IsValid(CBody::kFullCheck));
  EXPECT_NEAR(pyramid.Volume(), 1.0, 1e-9);
  EXPECT_EQ(pyramid.PolyFaces().size(), 5u);
  // The top square turned by 45°: every side is a twisted quadrilateral.
  const double r = std::sqrt(0.5);
  const CVec3d turned[] = {{0.5, 0.5 - r, 1}, {0.5 + r, 0.5, 1}, {0.5, 0.5 + r, 1}, {0.5 - r, 0.5, 1}};
  CPolyhedronBody twisted(4, base, turned);
  EXPECT_TRUE(twisted.IsValid(CBody::kFullCheck));
  EXPECT_EQ(twisted.PolyFaces().size(), 2u + 8u);
}

TEST(Body, ShearedPolyhedronKeepsPlanarFaces) {
  const CVec3d base[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  const CVec3d top[] = {{0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}};
  CPolyhedronBody body(4, base, top);
  CMatrix4d shear;
  shear.m[2][0] = 0.5;  // x += z / 2
  ASSERT_TRUE(body.Transform(shear));
  EXPECT_EQ(body.Type(), CBody::kPolyhedronBody);
  EXPECT_TRUE(body.IsValid(CBody::kFullCheck));
  EXPECT_NEAR(body.Volume(), 2, 1e-9);
  EXPECT_TRUE(test::BoxNear(body.Box(), CBox3d(0, 0, 0, 2.5, 1, 1), 1e-9));
  CRefPtr<CPolyhedronBody> again = body.CreatePolyhedronBody();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->PolyFaces().size(), 6u);
}

TEST(Body, BadRingsGiveEmptyPolyhedra) {
  const CVec3d nan(std::numeric_limits<double>::quiet_NaN(), 0, 0);
  const CVec3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const CVec3d bent[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {0, 1, 1}};
  const CVec3d withNan[] = {{0, 0, 1}, nan, {1, 1, 1}, {0, 1, 1}};
  EXPECT_TRUE(CPolyhedronBody(4, square, square).IsEmpty());
  EXPECT_TRUE(CPolyhedronBody(4, square, bent).IsEmpty());
  EXPECT_TRUE(CPolyhedronBody(4, square, withNan).IsEmpty());
  EXPECT_TRUE(CPolyhedronBody(2, square, bent).IsEmpty());
  EXPECT_TRUE(CPolyhedronBody(4, nullptr, square).IsEmpty());
}

TEST(Body, CreatePolyhedronBodyOnlyForFlatBodies) {
  CCuboidBody box(CBox3d(0, 0, 0, 1, 1, 1));
  CRefPtr<CPolyhedronBody> poly = box.CreatePolyhedronBody();
  ASSERT_TRUE(poly);
  EXPECT_EQ(poly->PolyFaces().size(), 6u);
  EXPECT_NEAR(poly->Volume(), 1, 1e-12);
  for (const CPolyFace& f : poly->PolyFaces()) EXPECT_NEAR(f.normal.Length(), 1, 1e-12);
  ASSERT_TRUE(poly->Transform(CMatrix4d::Reflection(CCoord3d())));
  for (const CPolyFace& f : poly->PolyFaces()) {
    const auto& loop = f.loops[0];
    EXPECT_GT((loop[1] - loop[0]).Cross(loop[2] - loop[0]).Dot(f.normal), 0);
  }
}

}  // namespace
}  // namespace kora
