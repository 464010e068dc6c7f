/*
 * Tests the edge slope builder, both its full run over an outline with sections and the geometry
 * helpers that sections call. A run takes the outline, an optional base body and the section
 * lists; it initialises the sections, collects their bodies and combines them into one body or
 * returns null. Most tests use simple shapes whose areas and volumes can be worked out by hand.
 * The last one joins the helpers into a real section and runs four of them round a pit. Helpers
 * that look up a coedge's place in the outline need it registered, which createBody undoes when it
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "earthwork/EarthworkFixtures.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/PlaneCurve3d.h"
#include "support/ExpectPoint.h"

using namespace earthwork_testing;
using kora::CArc2d;
using kora::CCoedge;
using kora::CLine2d;
using kora::CLoop;
using kora::kPi;
using Param = TovaEdgeSlopeBuilder::ShapeParam;

namespace {

// Counts null as volume 0, so a missing result fails the comparison with a positive volume instead
// of crashing the test.
double VolumeOf(CBody* body) { return body ? body->Volume() : 0.0; }

TEST(EdgeSlopeBuilder, BadInputGivesNullAndLeavesSectionsAlone) {
  TovaEdgeSlopeBuilder builder;
  std::vector<char> log;
  FixedSection section(Block(0, 0, 1, 1, 0, 1), nullptr, &log);
  CRefPtr<CPolygon> square = Box2d(0, 0, 10, 10);
  auto sections = EmptySections(*square);
  sections[0][0].push_back(&section);

  EXPECT_EQ(builder.createBody(nullptr, &sections), nullptr);
  Param param;
  EXPECT_EQ(builder.createBody(&param, &sections), nullptr);

  // An open chain, a loop that crosses itself and a corner that is not a number: none of them is
  // accepted as an outline.
  CRefPtr<CPolygon> open = new CPolygon;
  open->NewLoop()->AddCurve(new CLine2d({0, 0}, {10, 0}));
  open->GetLoop(0)->AddCurve(new CLine2d({10, 0}, {10, 10}));
  CRefPtr<CPolygon> bowTie = kora::testing::PolygonOf({kora::testing::PolylineLoop({{0, 0}, {10, 10}, {10, 0}, {0, 10}})});
  CRefPtr<CPolygon> nanCorner = kora::testing::PolygonOf({kora::testing::PolylineLoop({{0, 0}, {NAN, 0}, {0, 10}})});
  for (CPolygon* outline : {open.get(), bowTie.get(), nanCorner.get()}) {
    param.outline = outline;
    EXPECT_EQ(builder.createBody(&param, nullptr), nullptr);
  }

  // Lists naming coedges or loops the outline does not have.
  param.outline = square;
  // Each list is a copy of a matching one with a single change, so the rejection can only come
  // from that change.
  auto extraCoedge = sections;
  extraCoedge[0].emplace_back();
  auto extraLoop = sections;
  extraLoop.emplace_back();
  auto missingCoedge = sections;
  missingCoedge[0].pop_back();
  for (auto* list : {&extraCoedge, &extraLoop, &missingCoedge}) EXPECT_EQ(builder.createBody(&param, list), nullptr);
  // The section stood in those lists, yet its init was never called: the input is checked before
  // any section is touched.
  EXPECT_TRUE(log.empty());

  // Null entries are skipped; huge coordinates and distances give null strips, not crashes.
  auto withNull = EmptySections(*square);
  withNull[0][1].push_back(nullptr);
  EXPECT_EQ(builder.createBody(&param, &withNull), nullptr);
  CRefPtr<CPolygon> huge = Box2d(0, 0, 1e200, 1e200);
  param.outline = huge;
  EXPECT_EQ(builder.createBody(&param, nullptr), nullptr);
  // The helpers are called outside a run here, so the polygons are registered by hand.
  builder.registerPolygon(huge);
  builder.registerPolygon(square);
  for (double d : {1e300, -1e300, double(INFINITY)}) {
    CRefPtr<CPolygon> far = builder.createOffsetPoly(huge->GetLoop(0)->GetCoedge(0), 5, d, d, false, false);
    // Either null or a valid polygon will do; which one comes back for such distances is left
    // open.
    EXPECT_TRUE(!far || far->IsValid());
    CRefPtr<CPolygon> strip = builder.createOffsetPoly(square->GetLoop(0)->GetCoedge(0), d, 0, 0, false, false);
    EXPECT_TRUE(!strip || strip->IsValid());
  }
}

TEST(EdgeSlopeBuilder, WithoutSectionsGivesACloneOfTheBaseBody) {
  TovaEdgeSlopeBuilder builder;
  CRefPtr<CPolygon> square = Box2d(0, 0, 10000, 10000);
  CRefPtr<CBody> base = Block(0, 0, 10000, 10000, -5000, 0);
  Param param;
  param.outline = square;
  param.baseBody = base;
  auto sections = EmptySections(*square);
  // An empty list and no list at all must behave alike. The cast gives both elements one pointer
  // type, without which the braces would not compile.
  for (auto* list : {&sections, static_cast<TovaEdgeSlopeBuilder::SectionInfos*>(nullptr)}) {
    CRefPtr<CBody> body = builder.createBody(&param, list);
    ASSERT_TRUE(body);
    // The result must be another object, so that changing it leaves the caller's base body as it
    // was.
    EXPECT_NE(body.get(), base.get());
    EXPECT_NEAR(body->Volume(), base->Volume(), 1e-6 * base->Volume());
    EXPECT_TRUE(body->IsValid());
  }
  // With neither a base body nor a section body there is nothing to return.
  param.baseBody = nullptr;
  EXPECT_EQ(builder.createBody(&param, &sections), nullptr);
}

TEST(EdgeSlopeBuilder, DerivesUpVectorAndRangeFrame) {
  TovaEdgeSlopeBuilder builder;
  // The up vector is zero until the first run; createBody sets it together with the range frame,
  // and both stay readable afterwards.
  EXPECT_EQ(builder.refVec(), CVec3d(0, 0, 0));
  CRefPtr<CPolygon> square = Box2d(0, 0, 10, 10);
  CRefPtr<CBody> base = Block(0, 0, 10, 10, -5, 0);
  Param param;
  param.outline = square;
  param.baseBody = base;
  param.useWorldUp = false;
  param.coord = kora::CCoord3d(CVec3d(1, 2, 3), CVec3d(1, 0, 0), CVec3d(0, 0, 1));  // Z = (0, -1, 0)
  CRefPtr<CBody> body = builder.createBody(&param, nullptr);
  EXPECT_TRUE(body);
  EXPECT_NEAR(builder.refVec().y, -1, 1e-12);
  // The range starts 50000 below the origin along the up vector and is 100000 high, so the origin
  // lies in its middle. With up = (0, -1, 0) and origin y = 2, that is 2 − (−1) × 50000 = 50002.
  EXPECT_NEAR(builder.rangeCoord().O.y, 2 + 50000, 1e-9);
  EXPECT_EQ(builder.rangeCoord().Z, builder.refVec());
  EXPECT_EQ(builder.rangeHeight(), 100000.0);
  param.useWorldUp = true;
  body = builder.createBody(&param, nullptr);
  EXPECT_EQ(builder.refVec(), CVec3d(0, 0, 1));
  EXPECT_NEAR(builder.rangeCoord().O.z, 3 - 50000, 1e-9);
}

// Every section is initialised before any body is asked for, and a
// subtraction of one coedge removes what another coedge added.
TEST(EdgeSlopeBuilder, AddsEverythingBeforeSubtracting) {
  TovaEdgeSlopeBuilder builder;
  CRefPtr<CPolygon> square = Box2d(0, 0, 10, 10);
  std::vector<char> log;
  FixedSection remover(nullptr, Block(0, 0, 5, 10, -5, 0), &log);
  FixedSection adder(Block(0, 0, 10, 10, -5, 0), nullptr, &log);
  auto sections = EmptySections(*square);
  // The remover sits on coedge 0, ahead of the adder on coedge 3. If bodies were applied in list
  // order, the removal would meet nothing and the volume would stay 10 × 10 × 5 = 500 instead of
  // 500 − 250.
  sections[0][0].push_back(&remover);
  sections[0][3].push_back(&adder);
  Param param;
  param.outline = square;
  CRefPtr<CBody> body = builder.createBody(&param, &sections);
  ASSERT_TRUE(body);
  EXPECT_NEAR(body->Volume(), 250, 1e-6);
  EXPECT_TRUE(body->IsValid());
  // Both inits come first, then each section is asked for its added and its subtracted body in
  // turn. The subtractions are therefore held back until the additions are united.
  EXPECT_EQ(std::string(log.begin(), log.end()), "iiasas");
  EXPECT_EQ(remover.coedge(), square->GetLoop(0)->GetCoedge(0));
  EXPECT_EQ(adder.coedge(), square->GetLoop(0)->GetCoedge(3));
  EXPECT_EQ(adder.builder(), &builder);
}

TEST(EdgeSlopeBuilder, SetOperationsFollowTheirNullRules) {
  TovaEdgeSlopeBuilder builder;
  // Each block has volume 4 and they share the strip from x = 1 to 2 with volume 2, which gives 4
  // + 4 − 2 = 6 for the union and 2 for the difference and the intersection.
  CRefPtr<CBody> a = Block(0, 0, 2, 2, 0, 1), b = Block(1, 0, 3, 2, 0, 1);
  // An extrusion without a profile gives a body that exists but is empty, which is a different
  // case from a null pointer.
  CRefPtr<CBody> empty = new kora::CExtrudedBody(kora::CCoord3d(), 1, nullptr, true);
  ASSERT_TRUE(empty->IsEmpty());
  EXPECT_NEAR(VolumeOf(CRefPtr<CBody>(builder.uniteBody(a, b))), 6, 1e-9);
  EXPECT_NEAR(VolumeOf(CRefPtr<CBody>(builder.subtractBody(a, b))), 2, 1e-9);
  EXPECT_NEAR(VolumeOf(CRefPtr<CBody>(builder.intersectBody(a, b))), 2, 1e-9);
  // Subtracting nothing yields a clone, never the operand itself. A missing first operand of a
  // subtraction, or a missing operand of an intersection, gives null, while a union with one
  // operand clones that one.
  CRefPtr<CBody> clone = builder.subtractBody(a, empty);
  ASSERT_TRUE(clone);
  EXPECT_NE(clone.get(), a.get());
  EXPECT_NEAR(clone->Volume(), 4, 1e-9);
  EXPECT_EQ(builder.subtractBody(nullptr, b), nullptr);
  EXPECT_EQ(builder.intersectBody(a, nullptr), nullptr);
  EXPECT_EQ(builder.uniteBody(nullptr, nullptr), nullptr);
  CRefPtr<CBody> one = builder.uniteBody(nullptr, b);
  EXPECT_NE(one.get(), b.get());

  // The plan versions follow the same rules, and with unit height above, the areas equal the
  // volumes.
  CRefPtr<CPolygon> p = Box2d(0, 0, 2, 2), q = Box2d(1, 0, 3, 2);
  EXPECT_NEAR(CRefPtr<CPolygon>(builder.unitePoly(p, q))->Area(), 6, 1e-9);
  EXPECT_NEAR(CRefPtr<CPolygon>(builder.subtractPoly(p, q))->Area(), 2, 1e-9);
  EXPECT_NEAR(CRefPtr<CPolygon>(builder.intersectPoly(p, q))->Area(), 2, 1e-9);
  CRefPtr<CPolygon> kept = builder.subtractPoly(p, nullptr);
  EXPECT_NE(kept.get(), p.get());
  EXPECT_NEAR(kept->Area(), 4, 1e-12);
  EXPECT_EQ(builder.intersectPoly(nullptr, q), nullptr);
}

TEST(EdgeSlopeBuilder, CornerTypesFollowTheTurn) {
  TovaEdgeSlopeBuilder builder;
  CRefPtr<CPolygon> ccw = Box2d(0, 0, 10, 10);
  CRefPtr<CPolygon> cw = kora::testing::PolygonOf({kora::testing::Rectangle(0, 0, 10, 10, false)});
  for (int i = 0; i < 4; ++i) {
    // The type belongs to the corner at the end of the coedge, where it meets the next one. The
    // default rectangle runs counterclockwise and turns left at each corner; the reversed one
    // turns right.
    EXPECT_EQ(builder.getAngleType(ccw->GetLoop(0)->GetCoedge(i)), TovaEdgeSlopeBuilder::TurnLeft);
    EXPECT_EQ(builder.getAngleType(cw->GetLoop(0)->GetCoedge(i)), TovaEdgeSlopeBuilder::TurnRight);
  }
  kora::CCoedgeList straight;
  straight.AddCurve(new CLine2d({0, 0}, {5, 0}));
  straight.AddCurve(new CLine2d({5, 0}, {9, 0}));
  EXPECT_EQ(builder.getAngleType(straight.GetCoedge(0)), TovaEdgeSlopeBuilder::Straight);
  EXPECT_EQ(builder.getAngleType(straight.GetCoedge(1)), TovaEdgeSlopeBuilder::Straight);  // no next coedge
  // Turning back: the arcs' curvatures decide.
  kora::CCoedgeList back;
  back.AddCurve(new CLine2d({0, 0}, {5, 0}));
  // The arc runs clockwise from the lowest point of its circle, so it sets out towards −x,
  // straight back along the line. The two directions alone cannot tell left from right here.
  back.AddCurve(new CArc2d({5, 1}, {5, 0}, {5, 2}, -1));
  EXPECT_EQ(builder.getAngleType(back.GetCoedge(0)), TovaEdgeSlopeBuilder::TurnLeft);
  EXPECT_EQ(builder.getAngleType(nullptr), TovaEdgeSlopeBuilder::Straight);
}

TEST(EdgeSlopeBuilder, FindRelateInfoAndIndexBase) {
  TovaEdgeSlopeBuilder builder;
  std::vector<char> log;
  FixedSection first(nullptr, nullptr, &log), second(nullptr, nullptr, &log);
  CRefPtr<CPolygon> outline = kora::testing::PolygonOf(
      {kora::testing::Rectangle(0, 0, 10, 10), kora::testing::Rectangle(2, 2, 4, 4, false)});
  CRefPtr<CLoop> circle = new CLoop;
  circle->AddCurve(new CArc2d({20, 0}, 3, 0, 2 * kPi, 1));
  outline->AddLoop(circle);
  auto sections = EmptySections(*outline);
  // The order in the list matters: a lookup returns the first section that its condition accepts.
  // The run below hands these lists to the builder, and the lookups use them after it has ended.
  sections[1][2] = {&first, &second};
  sections[2][0] = {&first};
  Param param;
  param.outline = outline;
  CRefPtr<CBody> base = Block(0, 0, 1, 1, 0, 1);
  param.baseBody = base;
  CRefPtr<CBody> body = builder.createBody(&param, &sections);
  // createBody forgets the outline when it returns: register it again.
  builder.registerPolygon(outline);
  CCoedge* hole2 = outline->GetLoop(1)->GetCoedge(2);
  // The base is the number of coedges in the loops before, not the index of the coedge itself: 4
  // for any coedge of the hole, and 4 + 4 = 8 for the circle.
  EXPECT_EQ(builder.getCoedgeIndexBase(hole2), 4);
  EXPECT_EQ(builder.getCoedgeIndexBase(outline->GetLoop(2)->GetCoedge(0)), 8);
  EXPECT_EQ(builder.findRelateInfo(hole2, [](TovaEdgeSlopeSection*) { return true; }), &first);
  EXPECT_EQ(builder.findRelateInfo(hole2, [&](TovaEdgeSlopeSection* s) { return s == &second; }), &second);
  EXPECT_EQ(builder.findRelateInfo(hole2, [](TovaEdgeSlopeSection*) { return false; }), nullptr);
  EXPECT_EQ(builder.findRelateInfo(outline->GetLoop(2)->GetCoedge(0), [](TovaEdgeSlopeSection*) { return true; }),
            nullptr);
  // A coedge of a polygon that was not registered has no base and gives -1, as null does.
  CRefPtr<CPolygon> stranger = Box2d(0, 0, 1, 1);
  EXPECT_EQ(builder.getCoedgeIndexBase(stranger->GetLoop(0)->GetCoedge(1)), -1);
  EXPECT_EQ(builder.getCoedgeIndexBase(nullptr), -1);
}

TEST(EdgeSlopeBuilder, OffsetRangesOfCurves) {
  TovaEdgeSlopeBuilder builder;
  CRefPtr<kora::CCurve2d> left = new CArc2d({0, 0}, 5, 0, kPi / 2, 1);
  CRefPtr<kora::CCurve2d> right = new CArc2d({0, 0}, 5, kPi / 2, 0, -1);
  CRefPtr<kora::CCurve2d> line = new CLine2d({0, 0}, {1, 0});
  // Positive offsets go to the left. The counterclockwise arc has its centre there, so it can move
  // left by its radius 5 before it shrinks to a point; the clockwise arc has the same limit on the
  // right. ±1e100 stands for no limit, as for lines and null.
  EXPECT_EQ(builder.getOffsetRange(left), kora::CInterval<double>(-1e100, 5));
  EXPECT_EQ(builder.getOffsetRange(right), kora::CInterval<double>(-5, 1e100));
  EXPECT_EQ(builder.getOffsetRange(line), kora::CInterval<double>(-1e100, 1e100));
  EXPECT_EQ(builder.getOffsetRange(nullptr), kora::CInterval<double>(-1e100, 1e100));
}

TEST(EdgeSlopeBuilder, ClipSectionByRange) {
  TovaEdgeSlopeBuilder builder;
  CRefPtr<CPolygon> section = Box2d(-2, 0, 6, 3);
  CRefPtr<CPolygon> whole = builder.clipSectionByRange(section, {-1e100, 1e100});
  ASSERT_TRUE(whole);
  // Even a range that cuts nothing off gives a new polygon, so the caller's section is not shared.
  EXPECT_NE(whole.get(), section.get());
  EXPECT_NEAR(whole->Area(), 24, 1e-12);
  struct Case {
    double lo, hi, area, minX, maxX;
  };
  // The range limits x, and the section is 3 high. From 0 on, 6 × 3 = 18 remains; up to 5 it is 7
  // × 3 = 21; from -1 to 4 it is 5 × 3 = 15.
  for (const Case& c : {Case{0, 1e100, 18, 0, 6}, Case{-1e100, 5, 21, -2, 5}, Case{-1, 4, 15, -1, 4}}) {
    CRefPtr<CPolygon> clip = builder.clipSectionByRange(section, {c.lo, c.hi});
    ASSERT_TRUE(clip) << c.lo << " " << c.hi;
    EXPECT_NEAR(clip->Area(), c.area, 1e-9);
    EXPECT_NEAR(clip->Box().min.x, c.minX, 1e-9);
    EXPECT_NEAR(clip->Box().max.x, c.maxX, 1e-9);
    EXPECT_TRUE(clip->IsValid());
  }
  // The section ends at x = 6, so a range that begins at 7 leaves nothing and gives null, not an
  // empty polygon.
  EXPECT_EQ(builder.clipSectionByRange(section, {7, 1e100}), nullptr);
  EXPECT_EQ(builder.clipSectionByRange(nullptr, {0, 1}), nullptr);
}

TEST(EdgeSlopeBuilder, DeleteMiniOuterLoopKeepsTheLargestPart) {
  TovaEdgeSlopeBuilder builder;
  CRefPtr<CPolygon> two = kora::testing::PolygonOf(
      {kora::testing::Rectangle(0, 0, 2, 2), kora::testing::Rectangle(10, 0, 13, 3),
       kora::testing::Rectangle(11, 1, 12, 2, false)});
  builder.deleteMiniOuterLoop(two);
  // The 2 × 2 part goes, while the 3 × 3 part stays together with the hole inside it: two loops,
  // with an outer area of 9 and a net area of 9 − 1 = 8.
  ASSERT_EQ(two->LoopCount(), 2);
  EXPECT_NEAR(two->GetLoop(0)->Area(), 9, 1e-12);
  EXPECT_NEAR(two->Area(), 8, 1e-12);
  builder.deleteMiniOuterLoop(nullptr);
}

// Sweeps have the volumes Pappus gives: section area × the path of its centroid.
TEST(EdgeSlopeBuilder, SweepVolumesFollowPappus) {
  TovaEdgeSlopeBuilder builder;
  const kora::CCoord3d world;
  const CVec3d up(0, 0, 1);
  // In a section x is the distance to the left of the path and y the height along the up vector.
  CRefPtr<CPolygon> section = Box2d(0, -3, 2, 0);  // 2 wide into the outline, 3 deep
  CRefPtr<kora::CCurve2d> line = new CLine2d({0, 0}, {100, 0});
  CRefPtr<kora::CCurve3d> straight = builder.createPlaneCurve3d(world, line, false);
  CRefPtr<CBody> prism = builder.sweepBody(section, {straight.get()}, up);
  ASSERT_TRUE(prism);
  EXPECT_NEAR(prism->Volume(), 6 * 100, 1e-6);
  EXPECT_TRUE(prism->IsValid());
  EXPECT_NEAR(prism->Box().min.y, 0, 1e-9);  // positive x on the left of the path
  EXPECT_NEAR(prism->Box().max.y, 2, 1e-9);

  CRefPtr<kora::CCurve2d> arc = new CArc2d({0, 0}, 10, 0, kPi / 2, 1);
  CRefPtr<kora::CCurve3d> bend = builder.createPlaneCurve3d(world, arc, false);
  CRefPtr<CBody> ring = builder.sweepBody(section, {bend.get()}, up);
  ASSERT_TRUE(ring);
  // The path turns left round its centre, so the section covers the radii from 8 to 10. Its
  // centroid moves on radius 9 through a quarter turn: 6 × 9 × pi / 2.
  EXPECT_NEAR(ring->Volume(), 6 * 9 * kPi / 2, 1e-6);
  // A section reaching past the centre keeps only the part up to it.
  CRefPtr<CPolygon> wide = Box2d(0, -3, 12, 0);
  CRefPtr<CBody> cone = builder.sweepBody(wide, {bend.get()}, up);
  ASSERT_TRUE(cone);
  // Of the 12 units of width 10 remain, up to the centre. That leaves an area of 10 × 3 = 30 with
  // its centroid on radius 5.
  EXPECT_NEAR(cone->Volume(), 30 * 5 * kPi / 2, 1e-6);
  EXPECT_TRUE(cone->IsValid());
  EXPECT_EQ(builder.sweepBody(section, {}, up), nullptr);
  EXPECT_EQ(builder.sweepBody(nullptr, {bend.get()}, up), nullptr);
}

TEST(EdgeSlopeBuilder, PlaneCurvesAndPlanCuts) {
  TovaEdgeSlopeBuilder builder;
  kora::CCoord3d frame;
  frame.O = CVec3d(0, 0, 7);
  CRefPtr<kora::CCurve2d> line = new CLine2d({0, 0}, {10, 0});
  CRefPtr<kora::CCurve3d> extended = builder.createPlaneCurve3d(frame, line, true);
  ASSERT_TRUE(extended);
  // Extending lengthens a line by 200000 in all, which lets a sweep run well past the ends of its
  // coedge before it is cut to size.
  EXPECT_NEAR(extended->Length(), 10 + 200000, 1e-6);
  EXPECT_NEAR(extended->GetPoint(extended->StartT()).z, 7, 1e-12);
  // The extension is made on a copy; the curve passed in, which may belong to an outline, keeps
  // its length.
  EXPECT_NEAR(line->Length(), 10, 1e-12);
  CRefPtr<kora::CCurve2d> arc = new CArc2d({0, 0}, 2, 0, kPi / 2, 1);
  CRefPtr<kora::CCurve3d> circle = builder.createPlaneCurve3d(frame, arc, true);
  // An arc is extended to its full circle: 2 × pi × 2 = 4 pi.
  EXPECT_NEAR(circle->Length(), 4 * kPi, 1e-9);
  EXPECT_EQ(builder.createPlaneCurve3d(frame, nullptr, true), nullptr);

  CRefPtr<CBody> block = Block(0, 0, 10, 10, -5, 0);
  CRefPtr<CPolygon> plan = Box2d(2, 2, 5, 10);
  CRefPtr<CBody> cut = builder.cutBodyByPoly(block, kora::CCoord3d(), plan, CVec3d(0, 0, 1));
  ASSERT_TRUE(cut);
  // The plan keeps x from 2 to 5 and y from 2 to 10 over the full depth of 5, so 3 × 8 × 5 = 120
  // remains.
  EXPECT_NEAR(cut->Volume(), 3 * 8 * 5, 1e-6);
  EXPECT_TRUE(cut->IsValid());
  EXPECT_EQ(builder.cutBodyByPoly(nullptr, kora::CCoord3d(), plan, CVec3d(0, 0, 1)), nullptr);
  EXPECT_EQ(builder.cutBodyByPoly(block, kora::CCoord3d(), nullptr, CVec3d(0, 0, 1)), nullptr);
}

TEST(EdgeSlopeBuilder, TwinCoedges) {
  TovaEdgeSlopeBuilder builder;
  CRefPtr<CPolygon> outline = Box2d(0, 0, 10, 10);
  CCoedge* bottom = outline->GetLoop(0)->GetCoedge(0);  // (0,0) → (10,0)
  // The slope polygon beside the bottom edge, running the other way along it.
  CRefPtr<CPolygon> beside = Box2d(0, -4, 10, 0);
  CCoedge* twin = builder.getTwinCoedge(beside, bottom);
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin, beside->GetLoop(0)->GetCoedge(2));
  // A twin must run in the opposite direction. The outline's own bottom edge covers the same
  // points but runs the same way, so it does not count.
  EXPECT_EQ(builder.getTwinCoedge(outline, bottom), nullptr);
  EXPECT_EQ(builder.getTwinCoedge(nullptr, bottom), nullptr);

  // A longer slope polygon: its edge is split to the overlap, on a clone.
  CRefPtr<CPolygon> longer = kora::testing::PolygonOf({kora::testing::PolylineLoop({{-5, -4}, {15, -4}, {15, 0}, {-5, 0}})});
  CRefPtr<CPolygon> held = longer;
  // The pointer is passed by reference and is replaced by the split clone, so the returned coedge
  // belongs to held. The caller must go on with held, not with longer.
  CCoedge* exact = builder.getTwinCoedgeEx(held, bottom);
  ASSERT_TRUE(exact);
  EXPECT_NE(held.get(), longer.get());
  EXPECT_EQ(longer->GetLoop(0)->CoedgeCount(), 4);
  kora::testing::ExpectSamePoint(exact->GetCurve()->StartPoint(), CVec2d(10, 0));
  kora::testing::ExpectSamePoint(exact->GetCurve()->EndPoint(), CVec2d(0, 0));
  // The top side from 15 to -5 is split at 10 and at 0. One coedge becomes three, which makes 4 +
  // 2 = 6, and the area stays 20 × 4 = 80.
  EXPECT_EQ(held->GetLoop(0)->CoedgeCount(), 6);
  EXPECT_TRUE(held->IsValid());
  EXPECT_NEAR(held->Area(), 80, 1e-9);
  // After the split the plain lookup finds the piece too, since it now matches the bottom edge
  // from end to end.
  EXPECT_EQ(builder.getTwinCoedge(held, bottom), exact);

  // A full circle whose overlap crosses the seam.
  CRefPtr<CPolygon> disc = new CPolygon;
  disc->NewLoop()->AddCurve(new CArc2d({0, 0}, 5, 0, 2 * kPi, 1));
  CRefPtr<CPolygon> piece = new CPolygon;
  // The piece runs from pi / 4 back to −pi / 4 and so passes angle 0, where the circle starts and
  // ends. The twin must still come back as one coedge: a quarter of the circle, 5 × pi / 2 long.
  piece->NewLoop()->AddCurve(new CArc2d({0, 0}, 5, kPi / 4, -kPi / 4, -1));
  CRefPtr<CPolygon> discHeld = disc;
  CCoedge* seam = builder.getTwinCoedgeEx(discHeld, piece->GetLoop(0)->GetCoedge(0));
  ASSERT_TRUE(seam);
  EXPECT_NEAR(seam->GetCurve()->Length(), 5 * kPi / 2, 1e-9);
  EXPECT_NEAR(discHeld->Area(), 25 * kPi, 1e-6);
  EXPECT_TRUE(discHeld->IsValid());

  CRefPtr<CPolygon> none = Box2d(20, 20, 30, 30);
  EXPECT_EQ(builder.getTwinCoedgeEx(none, bottom), nullptr);
  CRefPtr<CPolygon> null;
  EXPECT_EQ(builder.getTwinCoedgeEx(null, bottom), nullptr);
}

TEST(EdgeSlopeBuilder, CopiesShareParametersAndTolerances) {
  TovaEdgeSlopeBuilder builder;
  builder.setDistEpsilon(1e-4, 2e-4, 3e-4);
  TovaEdgeSlopeBuilder copy(builder);
  // The three tolerances go to the 3D set operations, to the 2D set operations together with the
  // splitter, and to the position judge. Distinct values reveal a mix-up.
  EXPECT_EQ(copy.boolOpr()->GetDistEpsilon(), 1e-4);
  EXPECT_EQ(copy.boolOpr2d()->GetDistEpsilon(), 2e-4);
  EXPECT_EQ(copy.splitOpr()->GetDistEpsilon(), 2e-4);
  EXPECT_EQ(copy.posJudge()->GetDistEpsilon(), 3e-4);
  // The copy has a judge of its own that carries the same tolerance, so changing one builder's
  // judge does not reach the other's.
  EXPECT_NE(copy.posJudge(), builder.posJudge());
  TovaEdgeSlopeBuilder assigned;
  assigned = builder;
  EXPECT_EQ(assigned.posJudge()->GetDistEpsilon(), 3e-4);
  EXPECT_EQ(assigned.shapeParam(), builder.shapeParam());
}

// A slope wedge along its coedge, built only from the builder's helpers:
// depth H − x at distance x into the outline, cut to the coedge's range.
class WedgeSection : public TovaEdgeSlopeSection {
 public:
  explicit WedgeSection(double depth) : m_depth(depth) {}
  int id() const override { return 4; }
  bool isInner() const override { return true; }
  bool isTop() const override { return false; }
  void init(TovaEdgeSlopeBuilder* builder, CCoedge* coedge) override {
    m_builder = builder;
    m_coedge = coedge;
  }
  CRefPtr<CBody> createBody(bool add) override {
    // The wedge only adds; null tells the builder that there is nothing to subtract.
    if (!add) return nullptr;
    // The body is built at the first request and handed out again later. It depends on the builder
    // and coedge from init, so init must come first.
    if (m_body) return m_body;
    const auto& frame = m_builder->shapeParam()->coord;
    // A triangle with its full depth at the edge, rising to zero at x = depth. For a depth of 2000
    // the bottom lies at −1500 when x is 500.
    CRefPtr<CPolygon> profile = kora::testing::PolygonOf({kora::testing::PolylineLoop({{0, 0}, {0, -m_depth}, {m_depth, 0}})});
    // The path runs past both ends of the coedge, so the swept wedge has no gaps at the corners;
    // the plan range below then cuts off the excess.
    CRefPtr<kora::CCurve3d> path = m_builder->createPlaneCurve3d(frame, m_coedge->GetCurve(), true);
    CRefPtr<CBody> swept = m_builder->sweepBody(profile, {path.get()}, m_builder->refVec());
    CRefPtr<CPolygon> range = m_builder->createOffsetPoly(m_coedge, m_depth, m_depth, m_depth, true, true);
    m_body = m_builder->cutBodyByPoly(swept, frame, range, m_builder->refVec());
    return m_body;
  }

 private:
  double m_depth;
  TovaEdgeSlopeBuilder* m_builder = nullptr;
  CCoedge* m_coedge = nullptr;
  CRefPtr<CBody> m_body;
};

// Four wedges round a rectangle overlap in the corner squares, where the
// deeper of two slopes counts: Σ H²/2 · L less H³/3 per corner.
TEST(EdgeSlopeBuilder, WedgesRoundAPitUnite) {
  const double h = 2000;
  CRefPtr<CPolygon> pit = Box2d(0, 0, 20000, 10000);
  // The lists hold plain pointers, so the wedges are owned here and outlive the run.
  std::vector<std::unique_ptr<WedgeSection>> wedges;
  auto sections = EmptySections(*pit);
  for (int i = 0; i < 4; ++i) {
    wedges.push_back(std::make_unique<WedgeSection>(h));
    sections[0][i].push_back(wedges.back().get());
  }
  TovaEdgeSlopeBuilder builder;
  Param param;
  param.outline = pit;
  CRefPtr<CBody> body = builder.createBody(&param, &sections);
  ASSERT_TRUE(body);
  // 60000 is the perimeter, 2 × (20000 + 10000). Where two wedges meet, the shallower depth H −
  // max(x, y) would be counted twice; over the corner square it adds up to H³/3, taken off once
  // for each of the four corners.
  const double expected = h * h / 2 * 60000 - 4 * h * h * h / 3;
  EXPECT_NEAR(body->Volume(), expected, 1e-6 * expected);
  EXPECT_TRUE(body->IsValid());
  EXPECT_NEAR(body->Box().min.z, -h, 1e-6);
  // A wedge whose overlong sweep had not been cut to the plan would reach past x = 20000 and show
  // up here.
  EXPECT_NEAR(body->Box().max.x, 20000, 1e-6);
}

}  // namespace
