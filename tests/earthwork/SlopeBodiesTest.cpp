#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "earthwork/EarthworkFixtures.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Pi.h"

using namespace earthwork_testing;
using kora::CCoedge;
using kora::kPi;
using Param = TovaEdgeSlopeBuilder::ShapeParam;

namespace {

// A section whose add body is whatever the function builds from the builder and its coedge.
class BuiltSection : public TovaEdgeSlopeSection {
 public:
  using Build = std::function<CRefPtr<CBody>(TovaEdgeSlopeBuilder&, CCoedge*)>;
  explicit BuiltSection(Build build) : m_build(std::move(build)) {}
  int id() const override { return 2; }
  bool isInner() const override { return true; }
  bool isTop() const override { return false; }
  void init(TovaEdgeSlopeBuilder* builder, CCoedge* coedge) override {
    m_builder = builder;
    m_coedge = coedge;
  }
  CRefPtr<CBody> createBody(bool add) override { return add ? m_build(*m_builder, m_coedge) : nullptr; }

 private:
  Build m_build;
  TovaEdgeSlopeBuilder* m_builder = nullptr;
  CCoedge* m_coedge = nullptr;
};

double Area(CPolygon* p) { return p ? p->Area() : 0.0; }

// The volume under a berm of width w and a slope of run r and height H
// along the inside of a square of side L, by one edge's mitred share
// (perimeter L − 2x at distance x) or by the whole perimeter 4(L − 2x).
double RampVolume(double L, double w, double H, double r, double perimeterFactor) {
  const double berm = H * (L * w - w * w);
  // ∫_w^{w+r} H (1 − (x − w)/r)(L − 2x) dx
  const double slope = H * (L * r / 2 - (w * r + r * r / 3));
  return perimeterFactor * (berm + slope);
}

TEST(SlopeProfiles, AreasTypesAndBadInput) {
  const double a = kPi / 4;
  struct Case {
    int type;
    bool top;
    double area;
  } cases[] = {{0, false, 2 * 3 + 4.5}, {0, true, 10.5}, {1, false, 4.5}, {1, true, 4.5}, {2, false, 4.5}, {2, true, 4.5}};
  for (const Case& c : cases) {
    CRefPtr<CPolygon> inner = TovaEdgeSlopeBuilder::createInnerSlopeSection(c.type, c.top, 2, 3, a, 0, false);
    ASSERT_TRUE(inner) << c.type << c.top;
    EXPECT_NEAR(Area(inner), c.area, 1e-9);
    EXPECT_TRUE(inner->IsValid());
    const kora::CBox2d box = inner->Box();
    EXPECT_NEAR(c.top ? box.max.y : box.min.y, c.top ? 3 : -3, 1e-9);
    CRefPtr<CPolygon> outer = TovaEdgeSlopeBuilder::createOuterSlopeSection(c.type, c.top, 2, 3, a, 0, false);
    ASSERT_TRUE(outer);
    EXPECT_NEAR(Area(outer), c.area, 1e-9);
    // A bottom outer profile stands on the outline plane, a top one hangs from it.
    EXPECT_NEAR(c.top ? outer->Box().min.y : outer->Box().max.y, c.top ? -3 : 3, 1e-9);
  }
  // A vertical slope has no wedge; other types, negative figures and slopes past the vertical give nothing.
  EXPECT_EQ(TovaEdgeSlopeBuilder::createInnerSlopeSection(2, false, 2, 3, kPi / 2, 0, false), nullptr);
  EXPECT_NEAR(Area(CRefPtr<CPolygon>(TovaEdgeSlopeBuilder::createInnerSlopeSection(0, false, 2, 3, kPi / 2, 0, false))),
              6, 1e-9);
  for (auto [type, w, h, angle] : {std::tuple{3, 2.0, 3.0, a}, {0, -1.0, 3.0, a}, {0, 2.0, -3.0, a}, {0, 2.0, 3.0, 2.0},
                                   {0, NAN, 3.0, a}, {0, 2.0, 3.0, NAN}, {0, 2.0, INFINITY, a}, {0, 0.0, 0.0, a}})
    EXPECT_EQ(TovaEdgeSlopeBuilder::createInnerSlopeSection(type, false, w, h, angle, 0, false), nullptr);
}

TEST(SlopeProfiles, ObliqueAngleOfTiltedFrames) {
  kora::CCoord3d level;
  EXPECT_NEAR(TovaEdgeSlopeBuilder::getObliqueAngle(level, {1, 0}), 0, 1e-12);
  const double t = kPi / 6;
  const kora::CCoord3d tilted(CVec3d(0, 0, 0), CVec3d(1, 0, 0), CVec3d(0, std::cos(t), std::sin(t)));
  EXPECT_NEAR(TovaEdgeSlopeBuilder::getObliqueAngle(tilted, {1, 0}), t, 1e-12);
  EXPECT_NEAR(TovaEdgeSlopeBuilder::getObliqueAngle(tilted, {-1, 0}), -t, 1e-12);
  EXPECT_NEAR(TovaEdgeSlopeBuilder::getObliqueAngle(tilted, {0, 1}), 0, 1e-12);
}

struct SlopeRun {
  CRefPtr<CPolygon> outline;
  TovaEdgeSlopeBuilder builder;
  Param param;
  CRefPtr<CBody> body;

  // Runs the builder with one built section on each listed coedge.
  SlopeRun(CRefPtr<CPolygon> o, const std::vector<int>& coedges, const BuiltSection::Build& build) : outline(o) {
    std::vector<BuiltSection> sections(coedges.size(), BuiltSection(build));
    auto infos = EmptySections(*outline);
    for (size_t i = 0; i < coedges.size(); ++i) infos[0][coedges[i]].push_back(&sections[i]);
    param.outline = outline;
    param.elevationOffset = 0;
    body = builder.createBody(&param, &infos);
  }
};

BuiltSection::Build InnerSlope(double w, double a, double h, double d = 0) {
  return [=](TovaEdgeSlopeBuilder& b, CCoedge* c) {
    return b.createInnerSlopeBody(c, false, w, a, h, d, false, false, false, 0, 0, 0, false, 0, 0, 0);
  };
}

TEST(InnerSlopeBody, SquarePitSlopesMeetAtTheMitres) {
  const double L = 20000, w = 1500, h = 3000, a = std::atan(1 / 1.5);
  const double run = h * 1.5;
  // Without partners the strip ends along the neighbours' lines: a prism of the profile.
  const double profile = w * h + h * run / 2;
  SlopeRun one(Box2d(0, 0, L, L), {0}, InnerSlope(w, a, h));
  ASSERT_TRUE(one.body);
  EXPECT_TRUE(one.body->IsValid());
  EXPECT_NEAR(one.body->Volume(), profile * L, 1e-6 * profile * L);

  // Four prisms united: the height at a corner is that of the nearer edge.

  SlopeRun all(Box2d(0, 0, L, L), {0, 1, 2, 3}, InnerSlope(w, a, h));
  ASSERT_TRUE(all.body);
  EXPECT_TRUE(all.body->IsValid());
  EXPECT_NEAR(all.body->Volume(), RampVolume(L, w, h, run, 4), 1e-6 * RampVolume(L, w, h, run, 4));

  // The extra depth of a lowered outline plane deepens the whole slope.
  SlopeRun deeper(Box2d(0, 0, L, L), {0}, InnerSlope(w, a, h, 1000));
  ASSERT_TRUE(deeper.body);
  const double deep = w * (h + 1000) + (h + 1000) * (h + 1000) * 1.5 / 2;
  EXPECT_NEAR(deeper.body->Volume(), deep * L, 1e-6 * deep * L);
}

TEST(InnerSlopeBody, VerticalCutIsABlockAndDegenerateSlopesBuildNothing) {
  const double L = 20000, h = 3000;
  SlopeRun wall(Box2d(0, 0, L, L), {0}, InnerSlope(2, kPi / 2, h));
  ASSERT_TRUE(wall.body);
  EXPECT_NEAR(wall.body->Volume(), 2 * h * L, 1e-3);
  for (auto [w, a, h0] : {std::tuple{0.0, kPi / 2, h}, {1000.0, kPi / 4, 0.0}, {-1.0, kPi / 4, h}, {1000.0, 2.0, h},
                          {NAN, kPi / 4, h}, {1000.0, kPi / 4, NAN}}) {
    SlopeRun none(Box2d(0, 0, L, L), {0}, InnerSlope(w, a, h0));
    EXPECT_EQ(none.body, nullptr);
  }
}

TEST(InnerSlopeBody, WrapsRoundAnEndWithoutPartnerOnAStraightContinuation) {
  // Two collinear bottom coedges; only the first has a slope, so its end must wrap.
  const double w = 1000, h = 2000;
  CRefPtr<CPolygon> outline =
      kora::testing::PolygonOf({kora::testing::PolylineLoop({{0, 0}, {10000, 0}, {20000, 0}, {20000, 20000}, {0, 20000}})});
  TovaEdgeSlopeBuilder builder;
  builder.registerPolygon(outline);
  CRefPtr<kora::CCurve2d> f = new kora::CLine2d({0, w}, {10000, w});
  EXPECT_TRUE(builder.isCornerSlope(kora::CCoord3d(), f, outline, false, h));
  EXPECT_FALSE(builder.isCornerSlope(kora::CCoord3d(), f, outline, true, h));

  SlopeRun run(outline, {0}, InnerSlope(w, kPi / 4, h));
  ASSERT_TRUE(run.body);
  EXPECT_TRUE(run.body->IsValid());
  // More than the mitred start and square end alone: the berm and slope turn round the end.
  const double plain = h * (w * 10000) + h * h / 2 * 10000;
  EXPECT_GT(run.body->Volume(), plain * 0.9);
  EXPECT_LT(run.body->Volume(), plain * 1.5);
}

TEST(CornerBodies, RectAndTriangleBodies) {
  TovaEdgeSlopeBuilder builder;
  kora::CCoord3d frame;
  CRefPtr<kora::CCurve2d> line = new kora::CLine2d({0, 0}, {10, 0});
  const CVec3d up(0, 0, 1);
  CRefPtr<CBody> both = builder.createRectBody(frame, up, false, line, 2, 3, true, true);
  ASSERT_TRUE(both);
  EXPECT_NEAR(both->Volume(), 10 * 2 * 3, 1e-6);
  EXPECT_NEAR(both->Box().max.z, 0, 1e-9);
  CRefPtr<CBody> half = builder.createRectBody(frame, up, true, line, 2, 3, false, true);
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->Volume(), 5 * 2 * 3, 1e-6);
  EXPECT_NEAR(half->Box().min.x, 5, 1e-9);
  EXPECT_NEAR(half->Box().min.z, 0, 1e-9);
  EXPECT_EQ(builder.createRectBody(frame, up, true, line, 2, 3, false, false), nullptr);
  EXPECT_EQ(builder.createRectBody(frame, up, true, line, 0, 3, true, true), nullptr);
  EXPECT_EQ(builder.createRectBody(frame, up, true, nullptr, 2, 3, true, true), nullptr);

  // Both flags: the slope runs round the whole berm, a closed ring of sweeps.
  CRefPtr<CPolygon> triangle = kora::testing::PolygonOf({kora::testing::PolylineLoop({{0, 0}, {0, -1}, {1, 0}})});
  CRefPtr<CBody> ring = builder.createTriBody(frame, up, line, triangle, 2, true, true);
  ASSERT_TRUE(ring);
  EXPECT_TRUE(ring->IsValid());
  EXPECT_GT(ring->Volume(), 0.5 * 2 * (10 + 2));
  EXPECT_EQ(builder.createTriBody(frame, up, line, nullptr, 2, true, true), nullptr);
  EXPECT_EQ(builder.createTriBody(frame, up, line, triangle, 2, false, false), nullptr);
}

}  // namespace
