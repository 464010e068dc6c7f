/*
 * Checks three parts of the body kernel against closed-form answers: cutting space curves with a
 * plane, reading the curve an edge carries, and projecting planar regions from one frame onto
 * another. The intersection test reuses one intersector and one point vector over successive
 * calls, so it clears the vector before each call whose points are counted. Input that has no
 * answer, such as a null curve or a plane seen edge-on, must come back as kNone or null.
 */
#include <gtest/gtest.h>

#include <limits>

#include "kora/body/CuboidBody.h"
#include "kora/body/CurvSurfIntersector.h"
#include "kora/body/Edge.h"
#include "kora/body/Face.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/PolygonProjection.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/Line3d.h"
#include "kora/curves/Plane.h"
#include "kora/curves/PlaneCurve3d.h"
#include "kernel/body/BodyFixtures.h"

namespace kora {
namespace {

using test::kPi;

TEST(CurvSurfIntersector, LinesAndCurvesAgainstAPlane) {
  CCurvSurfIntersector cut;
  const CPlane floor(CVec3d(0, 0, 1), CVec3d(0, 0, 1));
  std::vector<CVec3d> points;
  std::vector<double> params;
  CLine3d riser({0, 0, 0}, {0, 0, 4});
  EXPECT_EQ(cut.Intersect(&riser, floor, points, &params), CCurvSurfIntersector::kPoints);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].z, 1, 1e-12);
  // The riser is 4 long and is cut 1 above its start, so the parameter measures distance along the
  // line; a fraction from 0 to 1 would give 0.25.
  EXPECT_NEAR(params[0], 1, 1e-12);

  CLine3d flat({0, 0, 1}, {3, 0, 1}), above({0, 0, 2}, {3, 0, 3});
  points.clear();
  EXPECT_EQ(cut.Intersect(&flat, floor, points), CCurvSurfIntersector::kInPlane);
  EXPECT_EQ(points.size(), 2u);
  // This line climbs from z = 2 to z = 3 and never meets z = 1. The vector still holds the two
  // points of the previous call, so only the return value is checked.
  EXPECT_EQ(cut.Intersect(&above, floor, points), CCurvSurfIntersector::kNone);

  // A vertical circle of radius 2 about (0, 0, 1) crosses z = 1 twice and touches z = 3 once.
  CRefPtr<CCurve3d> ring = new CPlaneCurve3d({0, 0, 1}, {1, 0, 0}, {0, 0, 1}, new CArc2d(CVec2d(0, 0), 2, 0, 2 * kPi, 1));
  points.clear();
  EXPECT_EQ(cut.Intersect(ring, floor, points), CCurvSurfIntersector::kPoints);
  // The full circle starts and ends at (2, 0, 1), so that crossing may be reported for both ends
  // of the parameter range; hence a lower bound instead of exactly two.
  ASSERT_GE(points.size(), 2u);  // the start lies on the plane too
  for (const CVec3d& p : points) EXPECT_NEAR(p.z, 1, 1e-9);
  points.clear();
  cut.SetDistEpsilon(1e-6);
  EXPECT_EQ(cut.Intersect(ring, CPlane(CVec3d(0, 0, 3), CVec3d(0, 0, 1)), points), CCurvSurfIntersector::kPoints);
  ASSERT_EQ(points.size(), 1u);
  // At a touching point a small height error means a large sideways one: on radius 2, being 1e-3
  // off in x changes the height by only 1e-6 / 4 = 2.5e-7.
  EXPECT_NEAR(points[0].x, 0, 1e-3);

  EXPECT_EQ(cut.Intersect(nullptr, floor, points), CCurvSurfIntersector::kNone);
  EXPECT_EQ(cut.Intersect(&riser, CPlane(CVec3d(), CVec3d()), points), CCurvSurfIntersector::kNone);
}

TEST(Edge, CurvesOfABodysEdgesRunTheirWay) {
  CCuboidBody box(CBox3d(0, 0, 0, 1, 2, 3));
  for (const CRefPtr<CEdge>& e : box.GetEdges()) {
    CRefPtr<CCurve3d> c = e->GetCurve();
    ASSERT_TRUE(c);
    // A curve running against its edge would fail both checks, since the box's shortest edge is 1
    // long.
    EXPECT_LT(c->StartPoint().Distance(e->StartPoint()), 1e-12);
    EXPECT_LT(c->EndPoint().Distance(e->EndPoint()), 1e-12);
  }
  GBodyBuilder builder(true, true);
  CRefPtr<CBody> cylinder = builder.ConeBody({0, 0, 0}, {0, 0, 1}, 2, 2);
  int circles = 0;
  for (const CRefPtr<CFace>& f : cylinder->GetFaces())
    for (const CRefPtr<CEdge>& e : f->GetEdges()) {
      CRefPtr<CCurve3d> c = e->GetCurve();
      if (!c || e->IsLine()) continue;
      ++circles;
      EXPECT_NEAR(c->Length(), 4 * kPi, 1e-9);
      const double mid = 0.5 * (c->StartT() + c->EndT());
      const std::vector<CVec3d> along = e->GetPoints(1e-3);
      ASSERT_GE(along.size(), 3u);
      EXPECT_NEAR(c->GetPoint(mid).Distance(CVec3d(0, 0, c->GetPoint(mid).z)), 2, 1e-9);
      // The curve starts where the edge does and heads the same way.
      EXPECT_GT((along[1] - along[0]).Dot(c->GetFirstDer(c->StartT())), 0);
    }
  EXPECT_EQ(circles, 4);  // two circular edges, each seen from two faces
}

TEST(PolygonProjection, ProjectionsScaleAreasAndKeepOrientation) {
  CRefPtr<CPolygon> section = test::Rectangle(0, 0, 4, 2);
  test::AddPolyline(*section, {{1, 0.5}, {1, 1.5}, {2, 1.5}, {2, 0.5}});
  CRefPtr<CPolygon> disc = test::Circle({1, 1}, 1);
  const double c = std::cos(0.5), s = std::sin(0.5);
  // A plane tilted by 0.5 about the x axis, projected down onto the ground.
  const CCoord3d tilted(CVec3d(3, 4, 5), CVec3d(1, 0, 0), CVec3d(0, c, s));
  CCoord3d ground;
  // With this origin straight below the tilted one, a local point (x, y) lands on (x, y cos 0.5).
  // Only y shrinks, so the holed section's area of 8 - 1 = 7 becomes about 6.14.
  ground.O = CVec3d(3, 4, 0);
  for (CPolygon* p : {section.get(), disc.get()}) {
    CRefPtr<CPolygon> plan = ProjectPolygon(tilted, p, ground);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->IsValid());
    EXPECT_NEAR(plan->Area(), p->Area() * c, 1e-9);
    EXPECT_EQ(plan->GetLoop(0)->ClockSign(), 1);
    // And back up onto the tilted plane, vertically.
    CRefPtr<CPolygon> back = OrientProjectPolygon(ground, plan, tilted, {0, 0, 1});
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->Area(), p->Area(), 1e-9);
    EXPECT_NEAR(back->Box().max.x, p->Box().max.x, 1e-9);
    EXPECT_NEAR(back->Box().max.y, p->Box().max.y, 1e-9);
  }
  CRefPtr<CPolygon> ellipse = ProjectPolygon(tilted, disc, ground);
  EXPECT_EQ(ellipse->GetLoop(0)->GetCurve(0)->Type(), CCurve2d::kEllipse);
  // Seen from below the loops would turn the other way; they are kept counter-clockwise.
  CCoord3d below(CVec3d(0, 0, -1), CVec3d(1, 0, 0), CVec3d(0, -1, 0));
  CRefPtr<CPolygon> flipped = ProjectPolygon(CCoord3d(), section, below);
  ASSERT_TRUE(flipped);
  EXPECT_NEAR(flipped->Area(), section->Area(), 1e-9);
  EXPECT_EQ(flipped->GetLoop(0)->ClockSign(), 1);

  const CCoord3d wall(CVec3d(), CVec3d(1, 0, 0), CVec3d(0, 0, 1));
  EXPECT_EQ(ProjectPolygon(wall, section, ground), nullptr);  // a vertical plane seen from above
  EXPECT_EQ(ProjectPolygon(tilted, nullptr, ground), nullptr);
  // The direction is parallel to the ground, so a point moved along it would never reach that
  // plane.
  EXPECT_EQ(OrientProjectPolygon(tilted, section, ground, {1, 0, 0}), nullptr);
  EXPECT_EQ(OrientProjectPolygon(tilted, section, ground, {0, 0, std::nan("")}), nullptr);
}

}  // namespace
}  // namespace kora
