/*
 * Checks polygons as sets of loops: editing the set, moving the region, recognising simple shapes
 * and merging curves that continue each other. Area serves as the common measure, since outer
 * loops add to it and holes, running clockwise, subtract. The shape and merge tests run tables of
 * small polygons, each built by a function and then handed to a CRefPtr that frees it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "kora/core/RefPtr.h"
#include "kora/curves/Ellipse2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/values/Coord3.h"

using namespace kora;
using namespace kora::testing;

namespace {

// A whole ellipse about the origin as two half arcs.
CPolygon* EllipseOfTwoHalves() {
  CPolygon* p = new CPolygon;
  CLoop* l = p->NewLoop();
  l->AddCurve(new CEllipse2d({0, 0}, {1, 1}, 3, 1, 0, kPi));
  l->AddCurve(new CEllipse2d({0, 0}, {1, 1}, 3, 1, kPi, 2 * kPi));
  return p;
}

}  // namespace

TEST(Polygon, LoopEditing) {
  CRefPtr<CPolygon> p(new CPolygon);
  EXPECT_TRUE(p->IsEmpty());
  CLoop* first = p->NewLoop();
  // A loop without coedges does not yet make the polygon non-empty.
  EXPECT_TRUE(p->IsEmpty());
  first->AddCoedgeList(*CRefPtr<CLoop>(Rectangle(0, 0, 4, 4)));
  EXPECT_FALSE(p->IsEmpty());

  CRefPtr<CLoop> hole(Rectangle(1, 1, 2, 2, false));
  // With false the polygon takes this very loop and shares it with the caller; with true, below,
  // it stores a copy.
  EXPECT_EQ(p->AddLoop(hole, false), hole.get());
  CLoop* copy = p->InsertLoop(1, hole, true);
  EXPECT_NE(copy, hole.get());
  EXPECT_EQ(p->LoopCount(), 3);
  EXPECT_EQ(p->GetLoop(1), copy);
  EXPECT_EQ(p->GetLoop(2), hole.get());
  // Signed areas are simply summed, even for two holes in the same place: 16 - 1 - 1 = 14.
  EXPECT_NEAR(p->Area(), 14, 1e-12);
  EXPECT_EQ(p->Box(), CBox2d(0, 0, 4, 4));

  EXPECT_TRUE(p->DeleteLoop(hole.get()));
  // Deleting the loop gives back the polygon's reference, leaving only the one held here.
  EXPECT_EQ(hole->RefCount(), 1);
  EXPECT_FALSE(p->DeleteLoop(5));
  EXPECT_EQ(p->AddLoop(nullptr), nullptr);
  EXPECT_EQ(p->InsertLoop(7, hole), nullptr);
  EXPECT_EQ(p->GetLoop(-1), nullptr);

  CRefPtr<CPolygon> clone(p->Clone());
  EXPECT_NE(clone->GetLoop(0), p->GetLoop(0));
  EXPECT_NEAR(clone->Area(), 15, 1e-12);
}

TEST(Polygon, TransformsKeepTheRegionAndItsCoedges) {
  CRefPtr<CPolygon> p(PolygonOf({Slot(6, 1), Circle({3, 0}, 0.5, false)}));
  const double area = p->Area();
  // A plain pointer kept to show that the transforms change the coedges in place and do not
  // rebuild them.
  CCoedge* held = p->GetLoop(0)->GetCoedge(1);

  ASSERT_TRUE(p->Rotate({0, 0}, 0.7));
  ASSERT_TRUE(p->Move({100, -50}));
  EXPECT_NEAR(p->Area(), area, 1e-9);
  EXPECT_EQ(p->GetLoop(0)->GetCoedge(1), held);
  CVec2d c;
  ASSERT_TRUE(p->Barycentre(c));
  // Slot and hole are both symmetric about (3, 0), so that is the barycentre at first. The
  // rotation takes it to (3 cos 0.7, 3 sin 0.7) and the move then adds (100, -50).
  EXPECT_NEAR(c.x, 100 + 3 * std::cos(0.7), 1e-9);
  EXPECT_NEAR(c.y, -50 + 3 * std::sin(0.7), 1e-9);

  // A mirror image is still an outer loop with its hole.
  ASSERT_TRUE(p->Transform(CMatrix4d::Reflection(CCoord3d::FromNormal({0, 0, 0}, {1, 0, 0}))));
  EXPECT_NEAR(p->Area(), area, 1e-9);
  // A reflection alone would turn each loop's sense round, so the loops must also be reversed to
  // keep the outer one at +1 and the hole at -1.
  EXPECT_EQ(p->GetLoop(0)->ClockSign(), 1);
  EXPECT_EQ(p->GetLoop(1)->ClockSign(), -1);
  EXPECT_TRUE(p->IsValid());

  // A curve that cannot follow leaves every loop as it was.
  CRefPtr<CPolygon> q(PolygonOf({Rectangle(0, 0, 1, 1), Circle({0.5, 0.5}, 0.1, false)}));
  CMatrix4d stretch;
  // Stretching x alone would make the circle an ellipse. The rectangle, which comes first, could
  // follow, so this catches a transform that stops halfway.
  stretch.m[0][0] = 2;
  EXPECT_FALSE(q->Transform(stretch));
  EXPECT_NEAR(q->Area(), 1 - 0.01 * kPi, 1e-12);
}

TEST(Polygon, ShapeTests) {
  struct Case {
    std::string name;
    std::function<CPolygon*()> make;
    // The answers are independent: an open rectangle still consists only of lines, and an empty
    // polygon is expected to fail all four tests.
    bool rectangle, circle, ellipse, lines;
  } cases[] = {
      {"square", [] { return PolygonOf({Rectangle(0, 0, 2, 3)}); }, true, false, false, true},
      {"clockwise turned rectangle", [] {
         CPolygon* p = PolygonOf({Rectangle(0, 0, 2, 3, false)});
         p->Rotate({1, 1}, 0.3);
         return p;
       }, true, false, false, true},
      {"rhombus", [] { return PolygonOf({PolylineLoop({{0, 0}, {2, 0}, {3, 1}, {1, 1}})}); }, false, false, false, true},
      {"square with a hole", [] { return PolygonOf({Rectangle(0, 0, 4, 4), Rectangle(1, 1, 2, 2, false)}); }, false,
       false, false, true},
      {"five-sided square", [] { return PolygonOf({PolylineLoop({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}})}); }, false,
       false, false, true},
      {"open rectangle", [] {
         // The last point stops at (0, 0.5), short of the start, so the four lines do not close.
         return PolygonOf({new CLoop(std::vector<CVec2d>{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0.5}})});
       }, false, false, false, true},
      {"circle of two arcs", [] { return PolygonOf({Circle({1, 1}, 2)}); }, false, true, false, false},
      {"full circle", [] {
         CPolygon* p = new CPolygon;
         // Equal angles make a full turn, here with sense -1: a clockwise circle still counts as
         // one.
         p->NewLoop()->AddCurve(new CArc2d({0, 0}, 1.0, 0.0, 0.0, -1));
         return p;
       }, false, true, false, false},
      {"two turns", [] {
         CPolygon* p = PolygonOf({Circle({0, 0}, 1)});
         // All four arcs lie on one circle, so only the total turn, twice round, tells this from a
         // plain circle.
         p->GetLoop(0)->AddCoedgeList(*CRefPtr<CLoop>(Circle({0, 0}, 1)));
         return p;
       }, false, false, false, false},
      {"slot", [] { return PolygonOf({Slot(2, 1)}); }, false, false, false, false},
      {"ellipse of two halves", EllipseOfTwoHalves, false, false, true, false},
      {"empty", [] { return new CPolygon; }, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CPolygon> p(c.make());
    EXPECT_EQ(p->IsRectangle(), c.rectangle);
    EXPECT_EQ(p->IsCircle(), c.circle);
    EXPECT_EQ(p->IsEllipse(), c.ellipse);
    EXPECT_EQ(p->IsOnlyLines(), c.lines);
  }
  // A corner a little off square passes only a looser angle tolerance.
  CRefPtr<CPolygon> skew(PolygonOf({PolylineLoop({{0, 0}, {2, 0}, {2.001, 2}, {0.001, 2}})}));
  // The upper corners are shifted by 0.001 over a height of 2, an error of about 5e-4 rad: below
  // the 1e-3 given next, above the default.
  EXPECT_FALSE(skew->IsRectangle());
  EXPECT_TRUE(skew->IsRectangle(1e-3));
}

TEST(Polygon, MergeCoedgesJoinsCurvesThatContinueEachOther) {
  struct Case {
    std::string name;
    std::function<CPolygon*()> make;
    // Each join removes one coedge, so joins and remaining coedges add up to the count before: the
    // split square has 6 = 2 + 4.
    int joins;
    int coedges;  // of the first loop afterwards
  } cases[] = {
      // Split sides, one across the seam (the chain starts mid-side).
      {"split square", [] { return PolygonOf({PolylineLoop({{1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {0, 0}})}); }, 2, 4},
      {"circle of two arcs", [] { return PolygonOf({Circle({1, 1}, 2)}); }, 1, 1},
      {"slot", [] { return PolygonOf({Slot(4, 1)}); }, 0, 4},
      // Out and back along one line is not one line.
      {"spike", [] { return PolygonOf({PolylineLoop({{0, 0}, {4, 0}, {4, 2}, {4, 4}, {4, 2}, {0, 2}})}); }, 1, 5},
      {"open chain keeps its ends", [] {
         CPolygon* p = new CPolygon;
         p->AddLoop(new CLoop(std::vector<CVec2d>{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
         return p;
       }, 1, 2},
      {"ellipse halves", EllipseOfTwoHalves, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CPolygon> p(c.make());
    // Taken before the merge, which may change how the outline is divided but not its area, length
    // or closedness.
    const double area = p->Area(), length = p->GetLoop(0)->Length();
    const bool closed = p->GetLoop(0)->IsClosed();
    EXPECT_EQ(p->MergeCoedges(), c.joins);
    CLoop* loop = p->GetLoop(0);
    EXPECT_EQ(loop->CoedgeCount(), c.coedges);
    EXPECT_NEAR(p->Area(), area, 1e-9);
    EXPECT_NEAR(loop->Length(), length, 1e-9);
    EXPECT_EQ(loop->IsClosed(), closed);
    EXPECT_TRUE(loop->IsConnected());
  }
  CRefPtr<CPolygon> square(PolygonOf({PolylineLoop({{1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {0, 0}})}));
  square->MergeCoedges();
  // With its 6 original coedges this outline would not pass as a rectangle; it does once the split
  // sides are joined.
  EXPECT_TRUE(square->IsRectangle());
}
