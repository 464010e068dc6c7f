#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SolidFixtures.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/values/Pi.h"
#include "tova/ElementBodies.h"

using namespace kora;
using namespace solids_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ExtrudeBody, MovesTheSectionByFromAndExtrudesOnToTo) {
  auto square = Rect(1, 1, {0.5, 0.5});
  CCoord3d frame;
  CRefPtr<CBody> body(ExtrudeBody(frame, square, CVec3d(0, 0, 2), 2, 5));
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Box().min.z, 2, 1e-9);
  EXPECT_NEAR(body->Box().max.z, 5, 1e-9);
  EXPECT_NEAR(body->Volume(), 3, 1e-9);
  // A left-handed frame is put right again rather than turned inside out.
  CCoord3d left;
  left.Z = CVec3d(0, 0, -1);
  body = ExtrudeBody(left, square, CVec3d(0, 0, 1), 0, 1);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), 1, 1e-9);
}

TEST(ThicknessBody, VerticalSlabKeepsItsThicknessAcrossTheTiltedPlane) {
  auto square = Rect(1, 1);
  CCoord3d frame = TiltedAboutX(std::acos(0.8));  // z axis (0, 0.6, 0.8)
  CRefPtr<CBody> body(createThicknessBody(frame, square, 0.3, true));
  ASSERT_TRUE(ValidBody(body));
  ASSERT_EQ(body->Type(), CBody::kExtrudedBody);
  const auto* slab = static_cast<const CExtrudedBody*>(body.get());
  EXPECT_NEAR(slab->ExtrusionLength(), 0.375, 1e-12);
  EXPECT_NEAR(slab->ExtrusionVector().z, 1, 1e-12);
  EXPECT_NEAR(body->Volume(), 0.3, 1e-9);  // the slab is 0.3 thick across the plane
  body = createThicknessBody(frame, square, 0.3, false);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), 0.3, 1e-9);
}

TEST(ThicknessBody, BetweenOffsetsSquareToTheSlope) {
  // A roof plane rising along y: extruding square to x and Z stretches both
  // offsets by 1 / sin of the slope.
  auto square = Rect(2, 2);
  CCoord3d frame = TiltedAboutX(kPi / 6);
  CRefPtr<CBody> body(createThicknessBody(frame, square, 0.1, 0.4, true));
  ASSERT_TRUE(ValidBody(body));
  const auto* slab = static_cast<const CExtrudedBody*>(body.get());
  EXPECT_NEAR(slab->ExtrusionLength(), 0.3 / std::sin(kPi / 6), 1e-9);
  EXPECT_NEAR(std::fabs(slab->ExtrusionVector().y), 1, 1e-9);
}

TEST(StandBody, UprightOnATiltedFrameHasHorizontalEnds) {
  auto square = Rect(1, 1);
  CCoord3d frame = TiltedAboutX(kPi / 4);
  frame.O = CVec3d(1, 2, 3);
  CRefPtr<CBody> body(createStandBody(frame, square, 2, true));
  ASSERT_TRUE(ValidBody(body));
  // The caller's frame is now the horizontal one at the same origin.
  EXPECT_NEAR(frame.Z.z, 1, 1e-12);
  EXPECT_NEAR(frame.O.z, 3, 1e-12);
  // Base 1 × cos 45° carried along the tilted axis by 2 (rising 2·cos 45°).
  EXPECT_NEAR(body->Volume(), std::sqrt(0.5) * 2 * std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(body->Box().max.z - body->Box().min.z, 2 * std::sqrt(0.5), 1e-9);

  CCoord3d plain = TiltedAboutX(kPi / 4);
  body = createStandBody(plain, square, 2, false);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), 2, 1e-9);
  EXPECT_NEAR(plain.Z.y, std::sqrt(0.5), 1e-12);  // frame left alone
}

TEST(SectionBody, UprightCarriesTheSectionOntoTheVerticalPlane) {
  auto square = Rect(1, 1);
  CCoord3d frame = TiltedAboutX(kPi / 3);
  CRefPtr<CBody> body(createSectionBody(frame, square, 1, true));
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(frame.Y.z, 1, 1e-12);  // the frame now stands upright
  EXPECT_GT(body->Volume(), 0);
}

TEST(SpiralBody, VolumeByPappus) {
  auto section = Rect(1, 0.5, {0.5, 0.25});
  CCoord3d frame;
  CRefPtr<CBody> body(SpiralBody(section, frame, 2, kPi / 2, kPi, 0, 3, false));
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), 0.5 * (kPi / 2) * 2.5, 1e-4);
  // The start angle turns where the sweep begins: here in the second quadrant.
  EXPECT_LT(body->Box().max.x, 1e-6);
  EXPECT_GT(body->Box().max.y, 2.9);
}

TEST(ColumnBody, ZeroHeightGivesNullEqualSectionsAPlainExtrusion) {
  auto rect = Rect(2, 1, {5, 5});
  const CCoord3d world;
  EXPECT_EQ(CreateColumnBody(rect, rect, {5, 5}, {0, 0}, 0, false, world, 0, false), nullptr);
  EXPECT_EQ(CreateColumnBody(rect, rect, {5, 5}, {0, 0}, 0, false, world, kNaN, false), nullptr);
  EXPECT_EQ(CreateColumnBody(nullptr, rect, {5, 5}, {0, 0}, 0, false, world, 1, false), nullptr);
  auto copy = Rect(2, 1, {5, 5});
  CRefPtr<CBody> body(CreateColumnBody(rect, copy, {5, 5}, {10, 0}, kPi / 2, false, world, 3, false));
  ASSERT_TRUE(ValidBody(body));
  EXPECT_EQ(body->Type(), CBody::kExtrudedBody);
  EXPECT_NEAR(body->Volume(), 6, 1e-9);
  // Moved to the offset and turned a quarter about the insertion point.
  EXPECT_NEAR(body->Box().min.x, 9.5, 1e-9);
  EXPECT_NEAR(body->Box().max.y, 1, 1e-9);
}

TEST(ColumnBody, VariantSectionsByKind) {
  const CCoord3d world;
  // Similar concentric rectangles: a frustum of pyramid.
  auto big = Rect(4, 2), small = Rect(2, 1);
  CRefPtr<CBody> body(CreateColumnBody(big, small, {0, 0}, {0, 0}, 0, false, world, 3, false));
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), 3.0 / 3 * (8 + 2 + 4), 1e-6);
  // Circles drawn away from the insertion point stand where they were drawn.
  auto wide = Circle(2, {5, 1}), narrow = Circle(1, {5, 1});
  body = CreateColumnBody(wide, narrow, {0, 0}, {0, 0}, 0, false, world, 3, false);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), kPi * 3 / 3 * (4 + 1 + 2), 1e-3);
  EXPECT_NEAR((body->Box().min.x + body->Box().max.x) / 2, 5, 1e-6);
  EXPECT_NEAR((body->Box().min.y + body->Box().max.y) / 2, 1, 1e-6);
  // So do ellipses, along their own axis.
  CRefPtr<CPolygon> e1(createEllipse({0, 1}, 2, 1, {3, 0})), e2(createEllipse({0, 1}, 1, 0.5, {3, 0}));
  body = CreateColumnBody(e1, e2, {0, 0}, {0, 0}, 0, false, world, 2, false);
  ASSERT_TRUE(ValidBody(body));
  EXPECT_NEAR(body->Volume(), kPi * 2 / 3 * (2 + 0.5 + 1), 1e-3);
  EXPECT_NEAR(body->Box().max.y, 2, 1e-6);
  EXPECT_NEAR(body->Box().max.x, 4, 1e-6);
  // A rectangle and a circle make no column.
  EXPECT_EQ(CreateColumnBody(wide, big, {0, 0}, {0, 0}, 0, false, world, 3, false), nullptr);
}

TEST(ColumnBody, VerticalOnATiltedFrameHasHorizontalEnds) {
  auto rect = Rect(1, 1);
  const CCoord3d frame = TiltedAboutX(kPi / 6);
  CRefPtr<CBody> body(CreateColumnBody(rect, nullptr, {0, 0}, {0, 0}, 0, false, frame, 2, true));
  ASSERT_TRUE(ValidBody(body));
  // The section carried along the axis onto the horizontal plane keeps its
  // area over cos 30°; the column rises 2·cos 30°.
  EXPECT_NEAR(body->Volume(), 1 / std::cos(kPi / 6) * 2 * std::cos(kPi / 6), 1e-9);
  EXPECT_NEAR(body->Box().max.z - body->Box().min.z, 2 * std::cos(kPi / 6), 1e-9);
}

TEST(PlanProjection, AreaOfTheOutlineSeenFromAbove) {
  auto rect = Rect(4, 2);
  const CCoord3d frame = TiltedAboutX(kPi / 4);
  CCoord3d copy = frame;
  CRefPtr<CBody> body(createThicknessBody(copy, rect, 1, false));
  ASSERT_TRUE(ValidBody(body));
  // Face by face for a polyhedral body with a straight hint: the tilted slab
  // covers 4 × (2 cos 45° + 1 sin 45°).
  CRefPtr<CPolygon> plan(GetBodyProjectiveXYPoly(body, rect, 1e-6));
  ASSERT_TRUE(plan);
  EXPECT_NEAR(plan->Area(), 4 * 3 * std::sqrt(0.5), 1e-6);
  // Triangles for a curved body: the circle's inscribed polygon.
  auto disc = Circle(1000);
  CCoord3d world;
  body = createThicknessBody(world, disc, 100, false);
  plan = GetBodyProjectiveXYPoly(body, nullptr, 1e-6);
  ASSERT_TRUE(plan);
  EXPECT_NEAR(plan->Area(), kPi * 1e6, kPi * 1e6 * 0.02);
  EXPECT_LT(plan->Area(), kPi * 1e6);
  EXPECT_EQ(GetBodyProjectiveXYPoly(nullptr, rect, 1e-6), nullptr);
}

TEST(ObliqueVectorToMatrix, RotationTurningZOntoTheVector) {
  CVec3d x, y, z;
  const CVec3d v(1, 2, 2);
  ObliqueVectorToMatrix(v, x, y, z);
  EXPECT_NEAR(z.Distance(v / 3), 0, 1e-12);
  EXPECT_NEAR(x.Dot(y), 0, 1e-12);
  EXPECT_NEAR(x.Cross(y).Distance(z), 0, 1e-12);
  // The turning axis (−a, b, 0), square to Z and v, is left where it is.
  const CVec3d w = CVec3d(-2, 1, 0) / std::sqrt(5.0);
  EXPECT_NEAR((x * w.x + y * w.y).Distance(w), 0, 1e-12);
  for (const CVec3d& up : {CVec3d(0, 0, 3), CVec3d(0, 0, 0), CVec3d(kNaN, 0, 1)}) {
    ObliqueVectorToMatrix(up, x, y, z);
    EXPECT_EQ(x, CVec3d(1, 0, 0));
    EXPECT_EQ(y, CVec3d(0, 1, 0));
    EXPECT_EQ(z, CVec3d(0, 0, 1));
  }
  ObliqueVectorToMatrix(CVec3d(0, 0, -1), x, y, z);
  EXPECT_EQ(z, CVec3d(0, 0, -1));
  EXPECT_NEAR(x.Cross(y).Distance(z), 0, 1e-12);
}

// The plan point under a local point of the frame.
CVec2d PlanOf(const CCoord3d& frame, const CVec2d& local) {
  const CVec3d p = frame.PointToWorld(CVec3d(local.x, local.y, 0));
  return {p.x, p.y};
}

TEST(TiltedPlane, ArcToLocalEllipseAndBack) {
  CCoord3d frame = TiltedAboutX(kPi / 5);
  frame.O = CVec3d(3, -1, 2);
  for (int sign : {1, -1}) {
    CArc2d arc(CVec2d(4, 1), 2.0, 0.3, 2.1, sign);
    CRefPtr<CEllipse2d> ellipse(projectArcToLocalCoord(&arc, frame));
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->ClockSign(), sign);
    for (double f : {0.0, 0.3, 0.7, 1.0}) {
      const double t = ellipse->StartT() + f * (ellipse->EndT() - ellipse->StartT());
      const double u = arc.StartT() + f * (arc.EndT() - arc.StartT());
      EXPECT_LT(PlanOf(frame, ellipse->GetPoint(t)).Distance(arc.GetPoint(u)), 1e-9) << sign << " " << f;
    }
    CRefPtr<CArc2d> back(projectEllipseToXY(ellipse, frame));
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->Radius(), 2, 1e-12);
    EXPECT_LT(back->StartPoint().Distance(arc.StartPoint()), 1e-9);
    EXPECT_LT(back->EndPoint().Distance(arc.EndPoint()), 1e-9);
  }
  CCoord3d level;
  CArc2d arc(CVec2d(0, 0), 1.0, 0, 1, 1);
  EXPECT_EQ(projectArcToLocalCoord(&arc, level), nullptr);
  EXPECT_EQ(projectArcToLocalCoord(nullptr, frame), nullptr);
  EXPECT_EQ(projectEllipseToXY(nullptr, frame), nullptr);
  CEllipse2d flat({0, 0}, {1, 0}, 2.0, 0.0, 0, 1);
  EXPECT_EQ(projectEllipseToXY(&flat, frame), nullptr);
}

TEST(ElementBodies, BadInputGivesNull) {
  auto rect = Rect(1, 1);
  CCoord3d frame;
  EXPECT_EQ(ExtrudeBody(frame, nullptr, CVec3d(0, 0, 1), 0, 1), nullptr);
  EXPECT_EQ(ExtrudeBody(frame, rect, CVec3d(0, 0, 1), kNaN, 1), nullptr);
  for (double thickness : {0.0, kNaN}) {
    EXPECT_EQ(createThicknessBody(frame, rect, thickness, true), nullptr);
    EXPECT_EQ(createThicknessBody(frame, rect, 0.0, thickness, false), nullptr);
    EXPECT_EQ(createStandBody(frame, rect, thickness, true), nullptr);
  }
  CPolygon open;
  open.NewLoop()->AddCurve(new CLine2d(CVec2d(0, 0), CVec2d(1, 0)));
  EXPECT_EQ(createThicknessBody(frame, &open, 1, false), nullptr);
  EXPECT_EQ(SpiralBody(nullptr, frame, 1, 0, 1, 0, 1, false), nullptr);
  EXPECT_EQ(SpiralBody(rect, frame, 1, kNaN, 1, 0, 1, false), nullptr);
}

}  // namespace
