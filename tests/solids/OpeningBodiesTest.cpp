#include <gtest/gtest.h>

#include <cmath>

#include "SolidFixtures.h"
#include "kora/body/BooleanOperate.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"
#include "tova/OpeningBodies.h"
#include "tova/Polyhedron3d.h"

using namespace kora;
using namespace solids_test;

namespace {

// The elevation outline w wide and h high, standing on its base centred on x = 0.
CRefPtr<CPolygon> Outline(double w, double h) { return Rect(w, h, {0, h / 2}); }

TEST(OpeningLines, AlongAndUnderTheOpening) {
  EXPECT_EQ(aboveFloorHeight(0), 0);
  EXPECT_EQ(aboveFloorHeight(850), 850);
  auto outline = Outline(900, 2100);
  CRefPtr<CLine2d> line(getOpeningLine(outline, {1000, 0}));
  EXPECT_LT(line->StartPoint().Distance({550, 0}), 1e-9);
  EXPECT_LT(line->EndPoint().Distance({1450, 0}), 1e-9);
  line = getOpeningLine(nullptr, {1000, 0});
  EXPECT_NEAR(line->Length(), 0, 1e-12);

  // Under the opening on a straight wall: the outline's width about the foot.
  CLine2d axis(CVec2d(0, 0), CVec2d(4000, 0));
  CRefPtr<CCurve2d> under(arcOpeningLine(outline, 0, {1000, 300}, 240, 120, &axis, 0));
  ASSERT_TRUE(under);
  EXPECT_LT(under->StartPoint().Distance({550, 0}), 1e-9);
  EXPECT_LT(under->EndPoint().Distance({1450, 0}), 1e-9);
  // Near the wall's end the axis is prolonged.
  under = arcOpeningLine(outline, 0, {100, 0}, 240, 120, &axis, 0);
  ASSERT_TRUE(under);
  EXPECT_NEAR(under->Length(), 900, 1e-9);

  CArc2d small(CVec2d(0, 0), 100.0, 0, kPi / 2, 1);
  auto wide = Outline(700, 2100);
  EXPECT_EQ(arcOpeningLine(wide, 0, {100, 0}, 0, 0, &small, 0), nullptr);  // 2π·100 < 700
  EXPECT_EQ(arcOpeningLine(wide, 0, {100, 0}, 0, 0, nullptr, 0), nullptr);
}

TEST(OpeningBodies, FreeOpeningsAndTheirFrameBand) {
  auto outline = Outline(900, 2100);
  // A door frame: the 70-wide band round the outline, as deep as the frame.
  CRefPtr<CBody> frame(doBuildOpeningBody({0, 0}, outline, 0, 240, 0, nullptr, 0, 0, 0, false, false, 0, 0, false));
  ASSERT_TRUE(ValidBody(frame));
  EXPECT_NEAR(frame->Volume(), (900.0 * 2100 - 760.0 * 1960) * 240, 1e-3);
  // The void of a free opening runs half the default depth past each face.
  CRefPtr<CBody> hole(doBuildOpeningBody({0, 0}, outline, 0, 240, 0, nullptr, 0, 0, 0, false, true, 0, 0, false));
  ASSERT_TRUE(ValidBody(hole));
  EXPECT_NEAR(hole->Volume(), 900.0 * 2100 * (240 + 5000), 1);
}

TEST(OpeningBodies, OpeningSubtractedFromItsWall) {
  CLine2d axis(CVec2d(0, 0), CVec2d(4000, 0));
  CRefPtr<CBody> wall(TovaPolyhedron3d::createWall(&axis, 240, 120, 0, 3000, 0, 3000));
  ASSERT_TRUE(ValidBody(wall));
  auto outline = Outline(900, 2100);
  CRefPtr<CBody> hole(
      doBuildOpeningBody({2000, 0}, outline, 800, 240, 0, &axis, 240, 120, 0, false, true, 0, 0, false));
  ASSERT_TRUE(ValidBody(hole));
  CRefPtr<CBody> rest(CBooleanOperate(true, true, true, true).Subtract(wall, hole, nullptr));
  ASSERT_TRUE(ValidBody(rest));
  EXPECT_NEAR(rest->Volume(), wall->Volume() - 900.0 * 2100 * 240, 1e-3);
  EXPECT_NEAR(hole->Box().min.z, 800, 1e-6);
}

TEST(OpeningBodies, DoorFramesOnACurvedWall) {
  const double R = 5000, T = 100;
  CArc2d axis(CVec2d(0, 0), R, 0, kPi / 2, 1);
  const CVec2d point = axis.GetPoint(axis.GetRange().Middle());
  // Wide enough: the outer body less the inner one, a frame of the 70 band.
  auto wide = Outline(900, 2100);
  CRefPtr<CBody> frame(doBuildOpeningBody(point, wide, 0, T, 0, &axis, 240, 120, 0, false, false, 0, 0, false));
  ASSERT_TRUE(ValidBody(frame));
  EXPECT_NEAR(frame->Volume(), T * (900.0 * 2100 - 760.0 * 1960), 1);
  // Shorter than 140 along the wall: no inner body, the solid outer body.
  auto narrow = Outline(100, 2100);
  CRefPtr<CBody> solid(doBuildOpeningBody(point, narrow, 0, T, 0, &axis, 240, 120, 0, false, false, 0, 0, false));
  ASSERT_TRUE(ValidBody(solid));
  EXPECT_NEAR(solid->Volume(), T * 100 * 2100, 1e-3);
}

TEST(GlassBodies, PanesInsideTheFrameBand) {
  auto outline = Outline(900, 2100);
  // Straight: 2 thick, the outline less its band.
  CRefPtr<CBody> pane(doBuildGlassBody({0, 0}, outline, 0, 240, 0, nullptr, 0, 0, 0, false));
  ASSERT_TRUE(ValidBody(pane));
  EXPECT_NEAR(pane->Volume(), 760.0 * 1960 * 2, 1e-3);
  CRefPtr<CBody> door(doBuildSolidDoorBody({0, 0}, outline, 0, 240, 0, nullptr, 0, 0, 0, false));
  ASSERT_TRUE(ValidBody(door));
  EXPECT_NEAR(door->Volume(), pane->Volume(), 1e-9);

  // Curved: a pane 1 thick following the wall, between 1 and 2 left of the line.
  const double R = 5000;
  CArc2d axis(CVec2d(0, 0), R, 0, kPi / 2, 1);
  const CVec2d point = axis.GetPoint(axis.GetRange().Middle());
  pane = doBuildGlassBody(point, outline, 0, 240, 0, &axis, 240, 120, 0, false);
  ASSERT_TRUE(ValidBody(pane));
  EXPECT_NEAR(pane->Volume(), 1960 * (760 / R) * (2 * R - 3) / 2, 1e-3);
}

TEST(OpeningBodies, BadOutlinesGiveNull) {
  CPolygon bowTie;
  CLoop* loop = bowTie.NewLoop();
  const CVec2d p[4] = {{0, 0}, {900, 2100}, {900, 0}, {0, 2100}};
  for (int i = 0; i < 4; ++i) loop->AddCurve(new CLine2d(p[i], p[(i + 1) % 4]));
  CPolygon empty;
  for (CPolygon* outline : {static_cast<CPolygon*>(nullptr), &bowTie, &empty}) {
    EXPECT_EQ(doBuildOpeningBody({0, 0}, outline, 0, 240, 0, nullptr, 0, 0, 0, false, true, 0, 0, false), nullptr);
    EXPECT_EQ(doBuildGlassBody({0, 0}, outline, 0, 240, 0, nullptr, 0, 0, 0, false), nullptr);
    EXPECT_EQ(doBuildSolidDoorBody({0, 0}, outline, 0, 240, 0, nullptr, 0, 0, 0, false), nullptr);
  }
}

}  // namespace
