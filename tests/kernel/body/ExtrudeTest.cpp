#include <gtest/gtest.h>

#include <limits>

#include "kora/body/BodyBuilder.h"
#include "kora/body/ExtrudedBody.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;
const double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(Extrude, VolumeIsAreaTimesDistance) {
  CRefPtr<CPolygon> holed = test::Rectangle(0, 0, 4, 3);
  test::AddPolyline(*holed, {{1, 1}, {1, 2}, {2, 2}, {2, 1}});
  CRefPtr<CPolygon> twoParts = test::Rectangle(0, 0, 1, 1);
  test::AddPolyline(*twoParts, {{3, 0}, {5, 0}, {5, 1}, {3, 1}});
  CRefPtr<CPolygon> lShape = new CPolygon();
  test::AddPolyline(*lShape, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}});
  struct Case {
    const char* name;
    CPolygon* polygon;
    double area;
    int solids;
  };
  CRefPtr<CPolygon> rect = test::Rectangle(0, 0, 2, 3), circle = test::Circle({1, 1}, 2);
  const Case cases[] = {
      {"rectangle", rect, 6, 1},          {"circle", circle, 4 * kPi, 1}, {"with a hole", holed, 11, 1},
      {"two outer loops", twoParts, 3, 2}, {"L shape", lShape, 4, 1},
  };
  GBodyBuilder builder(true, true);
  const CCoord3d tilted(CVec3d(5, 6, 7), CVec3d(1, 1, 0), CVec3d(0, 0, 1));  // a vertical plane
  const CVec3d normal = tilted.Z;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CBody> body = builder.ExtrudeBody(CCoord3d(), c.polygon, {0, 0, 1}, 2.5, nullptr);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Type(), CBody::kExtrudedBody);
    EXPECT_TRUE(body->IsValid(CBody::kFullCheck));
    EXPECT_NEAR(body->Volume(), c.area * 2.5, 1e-6);
    EXPECT_EQ(body->SolidCount(), c.solids);
    // Along an oblique direction only the normal component counts.
    const CVec3d oblique = normal + tilted.X;
    CRefPtr<CBody> leaning = builder.ExtrudeBody(tilted, c.polygon, oblique, 2, nullptr);
    ASSERT_TRUE(leaning);
    EXPECT_TRUE(leaning->IsValid(CBody::kFullCheck));
    EXPECT_NEAR(leaning->Volume(), c.area * 2 / std::sqrt(2.0), 1e-6 * c.area);
  }
}

TEST(Extrude, NegativeDistanceGoesAgainstTheDirection) {
  GBodyBuilder builder(true, true);
  CRefPtr<CPolygon> rect = test::Rectangle(0, 0, 2, 3);
  CRefPtr<CBody> down = builder.ExtrudeBody(CCoord3d(), rect, {0, 0, 1}, -2, nullptr);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->Volume(), 12, 1e-9);
  EXPECT_TRUE(down->IsValid(CBody::kFullCheck));
  EXPECT_TRUE(test::BoxNear(down->Box(), CBox3d(0, 0, -2, 2, 3, 0), 1e-9));
  auto* extruded = static_cast<CExtrudedBody*>(down.get());
  EXPECT_EQ(extruded->ExtrusionVector(), CVec3d(0, 0, -1));
  EXPECT_EQ(extruded->ExtrusionLength(), 2);
}

TEST(Extrude, BadInputGivesNull) {
  GBodyBuilder builder(true, true);
  CRefPtr<CPolygon> rect = test::Rectangle(0, 0, 1, 1);
  CRefPtr<CPolygon> empty = new CPolygon();
  CRefPtr<CPolygon> open = new CPolygon();
  open->NewLoop()->AddCurve(new CLine2d({0, 0}, {1, 0}));
  CRefPtr<CPolygon> bowTie = new CPolygon();
  test::AddPolyline(*bowTie, {{0, 0}, {1, 1}, {1, 0}, {0, 1}});
  CRefPtr<CPolygon> huge = test::Rectangle(0, 0, 1e300, 1);
  CCoord3d zeroAxes;
  zeroAxes.X = CVec3d();
  CCoord3d nanOrigin;
  nanOrigin.O = CVec3d(kNan, 0, 0);
  CCoord3d skew;
  skew.Y = CVec3d(0.5, 1, 0);
  const CVec3d z(0, 0, 1);
  struct Case {
    const char* name;
    CCoord3d frame;
    CPolygon* polygon;
    CVec3d direction;
    double distance;
  };
  const Case cases[] = {
      {"null polygon", CCoord3d(), nullptr, z, 1},   {"empty polygon", CCoord3d(), empty, z, 1},
      {"open loop", CCoord3d(), open, z, 1},         {"huge coordinates", CCoord3d(), huge, z, 1},         {"self-crossing loop", CCoord3d(), bowTie, z, 1},
      {"zero distance", CCoord3d(), rect, z, 0},     {"NaN distance", CCoord3d(), rect, z, kNan},
      {"huge distance", CCoord3d(), rect, z, 1e300}, {"zero direction", CCoord3d(), rect, {0, 0, 0}, 1},
      {"direction in the plane", CCoord3d(), rect, {1, 1, 0}, 1},
      {"NaN direction", CCoord3d(), rect, {0, kNan, 1}, 1},
      {"zero axis", zeroAxes, rect, z, 1},           {"NaN origin", nanOrigin, rect, z, 1},
      {"skew axes", skew, rect, z, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(builder.ExtrudeBody(c.frame, c.polygon, c.direction, c.distance, nullptr), nullptr);
  }
  // Without the input check a self-crossing loop is not looked for; the
  // result check still refuses the invalid solid.
  CRefPtr<CBody> unchecked = GBodyBuilder(false, true).ExtrudeBody(CCoord3d(), bowTie, z, 1, nullptr);
  EXPECT_FALSE(unchecked && !unchecked->IsValid(CBody::kFullCheck));
}

TEST(ExtrudedBody, KeepsWhatItWasMadeFrom) {
  const CCoord3d frame(CVec3d(1, 2, 3), CVec3d(0, 1, 0), CVec3d(-1, 0, 0));
  CRefPtr<CPolygon> rect = test::Rectangle(0, 0, 2, 1);
  CExtrudedBody shared(frame, 4, rect, false);
  CExtrudedBody copied(frame, 4, rect, true);
  EXPECT_EQ(shared.BasePolygon(), rect.get());
  EXPECT_NE(copied.BasePolygon(), rect.get());
  for (const CExtrudedBody* b : {&shared, &copied}) {
    EXPECT_EQ(b->Type(), CBody::kExtrudedBody);
    EXPECT_NEAR(b->Volume(), 8, 1e-9);
    EXPECT_EQ(b->ExtrusionVector(), frame.Z);
    EXPECT_EQ(b->ExtrusionLength(), 4);
  }
  // The base (x, y) sits at O + x·X + y·Y, swept along Z.
  EXPECT_TRUE(test::BoxNear(shared.Box(), CBox3d(0, 2, 3, 1, 4, 7), 1e-9));
  for (double h : {0.0, -1.0, kNan}) EXPECT_TRUE(CExtrudedBody(frame, h, rect, true).IsEmpty());
  EXPECT_TRUE(CExtrudedBody(frame, 1, nullptr, true).IsEmpty());
  CCoord3d flat = frame, broken = frame;
  flat.Z = frame.X;  // the extrusion would run in the base plane
  broken.X = CVec3d(kNan, 0, 0);
  EXPECT_TRUE(CExtrudedBody(flat, 1, rect, true).IsEmpty());
  EXPECT_TRUE(CExtrudedBody(broken, 1, rect, true).IsEmpty());
}

TEST(ExtrudedBody, TransformKeepsItsDataInStep) {
  CRefPtr<CPolygon> section = test::Circle({1, 0}, 0.5);
  test::AddPolyline(*section, {{0, -2}, {3, -2}, {3, -1}, {0, -1}});
  const CMatrix4d maps[] = {CMatrix4d::Rotation({1, 2, 3}, {1, 1, 1}, 0.8) * CMatrix4d::Translation({4, 5, 6}),
                            CMatrix4d::Scaling(3), CMatrix4d::Reflection(CCoord3d(CVec3d(), {1, 0, 0}, {0, 0, 1}))};
  for (const CMatrix4d& m : maps) {
    CExtrudedBody body(CCoord3d(), section, {1, 0, 2}, 2, false);
    ASSERT_TRUE(body.Transform(m));
    ASSERT_EQ(body.Type(), CBody::kExtrudedBody);
    CRefPtr<CPolygon> base = body.BasePolygon()->Clone();
    CExtrudedBody rebuilt(body.BaseFrame(), base, body.ExtrusionVector(), body.ExtrusionLength(), false);
    EXPECT_NEAR(rebuilt.Volume(), body.Volume(), 1e-6);
    EXPECT_TRUE(test::BoxNear(rebuilt.Box(), body.Box(), 1e-6));
  }
  EXPECT_NEAR(section->Area(), kPi / 4 + 3, 1e-9);  // the shared polygon is never scaled
  CMatrix4d shear;
  shear.m[1][0] = 1;
  CExtrudedBody sheared(CCoord3d(), section, {0, 0, 1}, 1, true);
  ASSERT_TRUE(sheared.Transform(shear));
  EXPECT_EQ(sheared.Type(), CBody::kBrepBody);
  EXPECT_NEAR(sheared.Volume(), kPi / 4 + 3, 1e-6);
}

}  // namespace
}  // namespace kora
