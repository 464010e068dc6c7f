/*
 * Checks how a chain of curves is built, edited, reversed, copied and transformed. Results are
 * read back through coedge indices, neighbours and curve end points, which an edit must keep in
 * step with the order of the list. Some tests hold a CRefPtr across an edit or compare reference
 * counts, because coedges and curves can be shared with the caller and may outlive the chain.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"

using namespace kora;
using namespace kora::testing;

namespace {
CVec2d Start(const CCoedgeList& l, int i) { return l.GetCurve(i)->StartPoint(); }
}  // namespace

TEST(CoedgeList, PolylineConstructor) {
  const CVec2d pts[] = {{0, 0}, {3, 0}, {3, 4}};
  CRefPtr<CCoedgeList> open(new CCoedgeList(pts, 3));
  CRefPtr<CCoedgeList> closed(new CCoedgeList(pts, 3, true));
  EXPECT_EQ(open->CoedgeCount(), 2);
  EXPECT_FALSE(open->IsClosed());
  EXPECT_TRUE(open->IsConnected());
  EXPECT_EQ(closed->CoedgeCount(), 3);
  EXPECT_TRUE(closed->IsClosed());
  EXPECT_DOUBLE_EQ(closed->Length(), 12);
  EXPECT_EQ(closed->Box(), CBox2d(0, 0, 3, 4));
  // Already closed by its last point: no extra segment.
  const CVec2d ring[] = {{0, 0}, {3, 0}, {3, 4}, {0, 0}};
  EXPECT_EQ(CRefPtr<CCoedgeList>(new CCoedgeList(ring, 4, true))->CoedgeCount(), 3);
  // A null array gives an empty list, whatever the count says.
  EXPECT_EQ(CRefPtr<CCoedgeList>(new CCoedgeList(nullptr, 5))->CoedgeCount(), 0);
}

TEST(CoedgeList, NeighboursWrapOnlyOnClosedChains) {
  CRefPtr<CLoop> loop(Rectangle(0, 0, 1, 1));
  CCoedge* first = loop->GetCoedge(0);
  CCoedge* last = loop->GetCoedge(3);
  EXPECT_EQ(first->GetPrevCoedge(), last);
  EXPECT_EQ(last->GetNextCoedge(), first);
  EXPECT_EQ(first->GetNextCoedge(), loop->GetCoedge(1));
  EXPECT_EQ(first->GetCoedgeList(), loop.get());

  CRefPtr<CCoedgeList> open(new CCoedgeList(std::vector<CVec2d>{{0, 0}, {1, 0}, {2, 1}}));
  EXPECT_EQ(open->GetCoedge(0)->GetPrevCoedge(), nullptr);
  EXPECT_EQ(open->GetCoedge(1)->GetNextCoedge(), nullptr);
  EXPECT_EQ(open->GetCoedge(1)->GetPrevCoedge(), open->GetCoedge(0));

  // One full circle is its own neighbour.
  CRefPtr<CLoop> circle(new CLoop);
  // Equal start and end angles stand for a whole turn, not for an empty arc.
  CCoedge* only = circle->AddCurve(new CArc2d({0, 0}, 1.0, 0.0, 0.0));
  EXPECT_EQ(only->GetNextCoedge(), only);
}

TEST(CoedgeList, EditingKeepsIndicesAndNeighbours) {
  CRefPtr<CLoop> loop(Rectangle(0, 0, 2, 2));
  // This reference keeps the coedge alive through DeleteCoedge, so its detached state can be read
  // and the same object put back.
  CRefPtr<CCoedge> removed(loop->GetCoedge(1));
  ASSERT_TRUE(loop->DeleteCoedge(1));
  EXPECT_EQ(removed->GetCoedgeList(), nullptr);
  EXPECT_EQ(removed->GetIndex(), -1);
  EXPECT_EQ(removed->GetNextCoedge(), nullptr);
  // Side 0 ends at (2, 0) but the next one now starts at (2, 2).
  EXPECT_FALSE(loop->IsConnected());
  EXPECT_FALSE(loop->DeleteCoedge(removed.get()));
  EXPECT_FALSE(loop->DeleteCoedge(7));

  // Put it back: the chain is whole again and every coedge knows its place.
  EXPECT_EQ(loop->InsertCoedge(1, removed), removed.get());
  EXPECT_TRUE(loop->IsConnected());
  for (int i = 0; i < loop->CoedgeCount(); ++i) EXPECT_EQ(loop->GetCoedge(i)->GetIndex(), i);
  EXPECT_EQ(loop->GetCoedge(0)->GetNextCoedge(), removed.get());

  // A coedge of another chain is copied, not taken away from it.
  CRefPtr<CLoop> other(new CLoop);
  CCoedge* copy = other->InsertCoedge(0, loop->GetCoedge(2));
  EXPECT_NE(copy, loop->GetCoedge(2));
  // Only the coedge is new; both chains refer to the same curve.
  EXPECT_EQ(copy->GetCurve(), loop->GetCurve(2));
  EXPECT_EQ(loop->CoedgeCount(), 4);

  CRefPtr<CLine2d> spare(new CLine2d({0, 0}, {1, 1}));
  EXPECT_EQ(loop->InsertCurve(9, spare), nullptr);
  // A refused insert must not keep a reference, so the caller still holds the only one.
  EXPECT_EQ(spare->RefCount(), 1);
  CCoedge* front = loop->InsertCurve(0, new CLine2d({0, 2}, {0, 0}));
  EXPECT_EQ(loop->IndexOf(front), 0);
  EXPECT_EQ(loop->GetCoedge(1)->GetIndex(), 1);
  EXPECT_TRUE(loop->DeleteCoedge(front));

  std::vector<CCurve2d*> curves{nullptr};
  loop->GetCurves(curves);
  // GetCurves appends without clearing: the null already there plus 4 curves make 5.
  ASSERT_EQ(curves.size(), 5u);
  EXPECT_EQ(curves[1], loop->GetCurve(0));
  EXPECT_EQ(loop->GetCurve(-1), nullptr);
  EXPECT_EQ(loop->AddCurve(nullptr), nullptr);
}

TEST(CoedgeList, CurveOwnership) {
  CRefPtr<CLine2d> mine(new CLine2d({0, 0}, {1, 0}));
  CRefPtr<CCoedgeList> list(new CCoedgeList);
  // With false the list shares the caller's curve, with true it stores a copy. That is why the
  // count below is 2 and not 3.
  list->AddCurve(mine, false);
  list->AddCurve(mine, true);
  EXPECT_EQ(list->GetCurve(0), mine.get());
  EXPECT_NE(list->GetCurve(1), mine.get());
  EXPECT_EQ(mine->RefCount(), 2);

  // Reversing does not turn the caller's curve round behind its back.
  list->Reverse();
  // Both curves in the list now start at (1, 0) while this one does not, so the shared curve must
  // have been replaced in the list and not turned in place.
  EXPECT_EQ(mine->StartPoint(), CVec2d(0, 0));
  EXPECT_EQ(list->GetCurve(1)->StartPoint(), CVec2d(1, 0));
  EXPECT_EQ(list->GetCurve(0)->StartPoint(), CVec2d(1, 0));

  // A coedge kept after its chain is gone no longer points to it.
  CRefPtr<CCoedge> kept(list->GetCoedge(0));
  // This drops the last reference to the list while one of its coedges lives on, which must then
  // lose its link to the chain.
  list.reset();
  EXPECT_EQ(kept->GetCoedgeList(), nullptr);
  EXPECT_EQ(kept->GetNextCoedge(), nullptr);
  kept.reset();
  EXPECT_EQ(mine->RefCount(), 1);
}

TEST(CoedgeList, ReverseTurnsOrderAndCurves) {
  CRefPtr<CLoop> slot(Slot(4, 1));
  const double area = slot->Area();
  slot->Reverse();
  EXPECT_TRUE(slot->IsClosed());
  EXPECT_TRUE(slot->IsConnected());
  EXPECT_NEAR(slot->Area(), -area, 1e-12);
  // The slot's last curve is the left arc from (0, 1) to (0, -1). Reversed, it comes first and
  // runs from (0, -1).
  EXPECT_LT(Start(*slot, 0).Distance({0, -1}), 1e-12);
  for (int i = 0; i < slot->CoedgeCount(); ++i) EXPECT_EQ(slot->GetCoedge(i)->GetIndex(), i);
}

TEST(CoedgeList, CloneAndAppendAreDeep) {
  CRefPtr<CLoop> a(Rectangle(0, 0, 1, 1));
  CRefPtr<CLoop> b(a->Clone());
  EXPECT_EQ(b->CoedgeCount(), 4);
  EXPECT_NE(b->GetCurve(0), a->GetCurve(0));
  // Appending a list to itself must stop at the 4 coedges it had at the start, though it grows
  // meanwhile.
  a->AddCoedgeList(*a);
  EXPECT_EQ(a->CoedgeCount(), 8);
  EXPECT_NE(a->GetCurve(4), a->GetCurve(0));
  EXPECT_EQ(Start(*a, 4), Start(*a, 0));
}

TEST(CoedgeList, TransformIsAllOrNothing) {
  CRefPtr<CLoop> slot(Slot(4, 1));
  CCoedge* coedge = slot->GetCoedge(1);
  ASSERT_TRUE(slot->Translate({10, 5}));
  // A transform works on the coedges in place, so pointers to them stay good.
  EXPECT_EQ(slot->GetCoedge(1), coedge);
  EXPECT_NEAR(Start(*slot, 0).x, 10, 1e-12);
  EXPECT_NEAR(slot->Area(), 8 + kPi, 1e-12);
  // A shear has no arc image: nothing moves.
  CMatrix4d shear;
  // The slot begins with a line, which could follow a shear, so a transform done curve by curve
  // would leave the loop half changed when it reached the arc.
  shear.m[1][0] = 0.5;
  const CVec2d before = Start(*slot, 2);
  EXPECT_FALSE(slot->Transform(shear));
  EXPECT_EQ(Start(*slot, 2), before);
}

TEST(Loop, MakeClosed) {
  CRefPtr<CLoop> loop(new CLoop(std::vector<CVec2d>{{0, 0}, {4, 0}, {4, 3}}));
  EXPECT_FALSE(loop->IsClosed());
  EXPECT_TRUE(loop->MakeClosed());
  EXPECT_EQ(loop->CoedgeCount(), 3);
  // Sides 4 and 3 plus the added closing line of length 5. The second call finds the loop closed
  // and adds nothing.
  EXPECT_NEAR(loop->Length(), 12, 1e-12);
  EXPECT_TRUE(loop->MakeClosed());
  EXPECT_EQ(loop->CoedgeCount(), 3);
  EXPECT_FALSE(CRefPtr<CLoop>(new CLoop)->MakeClosed());
}
