/*
 * Checks in-place rotating, moving and mirroring of plane geometry, from bare points, point lists
 * and boxes up to arcs, polygons and coedge chains. The transforms overwrite their argument, so
 * many expectations build on the result of an earlier call and the order of steps matters. Angles
 * are in radians and turn counter-clockwise. Null objects, null axes and empty lists must pass
 * through unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "support/ExpectPoint.h"
#include "tova/TransformFunc2d.h"

using namespace kora;
using kora::testing::ExpectPoints;
using kora::testing::ExpectSamePoint;
using kora::testing::kPi;

namespace {

TEST(TransformFunc2d, PointsAndPointLists) {
  CVec2d p(1, 0);
  TovaRotateFunc2d::rotate(p, {0, 0}, kPi / 2);
  ExpectSamePoint(p, {0, 1}, 1e-12);
  std::vector<CVec2d> list = {{1, 0}, {2, 1}};
  TovaRotateFunc2d::rotate(list, {1, 1}, kPi);
  ExpectPoints(list, {{1, 2}, {0, 1}}, "rotated by π about (1, 1)", 1e-12);

  CVec2d offset(1, -1);
  CBox2d box(0, 0, 2, 3);
  TovaMoveFunc2d::move(box, offset);
  EXPECT_EQ(box, CBox2d(1, -1, 3, 2));
  TovaMoveFunc2d::move(list, offset);
  ExpectPoints(list, {{2, 1}, {1, 0}}, "moved", 1e-12);

  CLine2d xAxis({0, 0}, {1, 0});
  CLine2d xIsOne({1, 5}, {1, 7});
  CVec2d q(2, 1);
  TovaMirrorFunc2d::mirror(q, &xAxis);
  ExpectSamePoint(q, {2, -1}, 1e-12);
  q = {2, 1};
  // The axis counts as an endless line: q lies at y = 1, outside the segment's 5 to 7, yet x = 2
  // still reflects to 2 * 1 - 2 = 0.
  TovaMirrorFunc2d::mirror(q, &xIsOne);
  ExpectSamePoint(q, {0, 1}, 1e-12);
  TovaMirrorFunc2d::mirror(q, nullptr);
  ExpectSamePoint(q, {0, 1}, 0);

  std::vector<CVec2d> none;
  TovaRotateFunc2d::rotate(none, {0, 0}, 1);
  TovaMirrorFunc2d::mirror(none, &xAxis);
  EXPECT_TRUE(none.empty());
}

TEST(TransformFunc2d, KernelObjectsAndChains) {
  // An arc mirrored keeps its place on the circle and turns the other way.
  CRefPtr<CArc2d> arc = new CArc2d({0, 0}, {1, 0}, {0, 1}, 1);
  CLine2d yAxis({0, 0}, {0, 1});
  TovaMirrorFunc2d::mirror(arc.get(), &yAxis);
  ExpectSamePoint(arc->StartPoint(), {-1, 0}, 1e-12);
  ExpectSamePoint(arc->EndPoint(), {0, 1}, 1e-12);
  EXPECT_EQ(arc->ClockSign(), -1);

  // A polygon mirrored stays counter-clockwise.
  CRefPtr<CPolygon> square = kora::testing::PolygonOf({kora::testing::Rectangle(1, 0, 3, 1)});
  // Reflection reverses the winding, so the loop has to be turned round again; x from 1 to 3
  // becomes -3 to -1.
  TovaMirrorFunc2d::mirror(square.get(), &yAxis);
  EXPECT_TRUE(square->IsValid(0x101F));
  ExpectSamePoint(square->Box().min, {-3, 0}, 1e-12);

  CRefPtr<CCoedgeList> a = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {1, 0}});
  CRefPtr<CCoedgeList> b = new CCoedgeList(std::vector<CVec2d>{{0, 1}, {1, 1}});
  // The null sits between two real chains, so b's new position shows that it is skipped and does
  // not end the loop.
  std::vector<CCoedgeList*> chains = {a.get(), nullptr, b.get()};
  TovaRotateFunc2d::rotate(chains, {0, 0}, kPi / 2);
  ExpectSamePoint(a->EndPoint(), {0, 1}, 1e-12);
  ExpectSamePoint(b->StartPoint(), {-1, 0}, 1e-12);
  CVec2d up(0, 2);
  TovaMoveFunc2d::move(chains, up);
  ExpectSamePoint(a->EndPoint(), {0, 3}, 1e-12);
  TovaMirrorFunc2d::mirror(b.get(), &yAxis);
  ExpectSamePoint(b->StartPoint(), {1, 2}, 1e-12);
  // The casts pick the overload; these two calls pass by returning without a crash.
  TovaMoveFunc2d::move(static_cast<CGeometry*>(nullptr), up);
  TovaRotateFunc2d::rotate(static_cast<CCoedgeList*>(nullptr), {0, 0}, 1);
}

}  // namespace
