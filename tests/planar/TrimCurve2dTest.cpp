/*
 * Exercises cutting curves and coedge chains where cutter curves cross them, and trimming, which
 * cuts, drops the pieces that a pick or window selects and joins survivors that can merge. A
 * Fixture supplies the cutters, receives the results and frees them in its destructor. Two equal
 * points mean a pick, two different ones a window. The chain functions empty the chain they cut,
 * while the single-curve functions work on a const curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "support/ExpectPoint.h"
#include "tova/TrimCurve2d.h"

using namespace kora;
using kora::testing::ExpectSamePoint;
using kora::testing::kPi;
using T = TovaTrimCurve2d;

namespace {

// Owns the cutters and whatever a call hands over.
struct Fixture {
  std::vector<CRefPtr<CCurve2d>> owned;
  // Raw pointers as the calls take them; owned holds the references that keep these curves alive.
  std::vector<CCurve2d*> cutters;
  std::vector<CCurve2d*> pieces;
  std::vector<CCoedgeList*> chains;
  ~Fixture() {
    // Results belong to the caller, so whatever lands in pieces or chains must be a heap object
    // that nothing else frees.
    for (CCurve2d* c : pieces) Free(c);
    for (CCoedgeList* c : chains) Free(c);
  }
  void Cut(CCurve2d* c) {
    owned.push_back(c);
    cutters.push_back(c);
  }
  void Vertical(double x) { Cut(new CLine2d({x, -5}, {x, 5})); }
  // Sorted (start x, end x) of the line pieces.
  std::vector<std::pair<double, double>> Spans() const {
    std::vector<std::pair<double, double>> s;
    // The ends are not swapped, so a piece that came out reversed would show as (3, 0) and not (0,
    // 3).
    for (const CCurve2d* c : pieces) s.emplace_back(c->StartPoint().x, c->EndPoint().x);
    std::sort(s.begin(), s.end());
    return s;
  }
  std::vector<double> ChainLengths() const {
    std::vector<double> l;
    for (const CCoedgeList* c : chains) l.push_back(c->Length());
    std::sort(l.begin(), l.end());
    return l;
  }
};

using Spans = std::vector<std::pair<double, double>>;

// Interrupting keeps each curve's direction: neighbours share some end.
bool Touch(const CCurve2d* a, const CCurve2d* b) {
  for (const CVec2d& p : {a->StartPoint(), a->EndPoint()})
    for (const CVec2d& q : {b->StartPoint(), b->EndPoint()})
      if (p.Distance(q) <= g_DistEpsilon) return true;
  return false;
}

void ExpectSpans(const Spans& got, const Spans& want, const std::string& name) {
  // A failed ASSERT returns from this helper, not from the calling test; it keeps the loop from
  // reading past the shorter list.
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << name << " " << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << name << " " << i;
  }
}

TEST(InterruptCurve2d, PiecesBetweenCrossings) {
  const CLine2d segment({0, 0}, {10, 0});
  {
    Fixture f;
    f.Vertical(7);
    f.Vertical(10);  // through the end: no piece of no length
    f.Vertical(3);
    std::vector<CVec2d> points = {{9, 9}};
    ASSERT_TRUE(T::interruptCurve2d(&segment, f.cutters, f.pieces, points));
    ExpectSpans(f.Spans(), {{0, 3}, {3, 7}, {7, 10}}, "three pieces");
    EXPECT_EQ(points.size(), 3u);
  }
  {
    Fixture f;
    // Neither a miss nor a null cutter cuts. The call returns false but still hands over the whole
    // curve, which must be a copy: the fixture frees it, and segment lives on the stack.
    f.Vertical(20);
    f.cutters.push_back(nullptr);
    std::vector<CVec2d> points;
    EXPECT_FALSE(T::interruptCurve2d(&segment, f.cutters, f.pieces, points));
    ExpectSpans(f.Spans(), {{0, 10}}, "missed: the whole curve");
    EXPECT_NE(f.pieces[0], &segment);
  }
  Fixture f;
  std::vector<CVec2d> points = {{1, 1}};
  // With no cutters, or no curve, nothing is handed over, unlike the miss above.
  EXPECT_FALSE(T::interruptCurve2d(&segment, f.cutters, f.pieces, points));
  EXPECT_FALSE(T::interruptCurve2d(nullptr, {nullptr}, f.pieces, points));
  EXPECT_TRUE(f.pieces.empty());
  EXPECT_EQ(points.size(), 1u);
}

TEST(TrimCurve2d, SingleAndWindowPicksOnASegment) {
  const CLine2d segment({0, 0}, {10, 0});
  const struct {
    std::string name;
    CVec2d p1, p2;
    Spans left;
  } cases[] = {
      {"pick the middle piece", {5, 0.5}, {5, 0.5}, {{0, 3}, {7, 10}}},
      {"pick an end piece: the others merge", {1, -0.5}, {1, -0.5}, {{3, 10}}},
      {"window over the middle piece", {4, -1}, {6, 1}, {{0, 3}, {7, 10}}},
      {"window over everything", {-1, -1}, {11, 1}, {}},
      {"NaN pick removes nothing", {std::nan(""), 0}, {std::nan(""), 0}, {{0, 10}}},
  };
  for (const auto& c : cases) {
    Fixture f;
    // The cuts give 0 to 3, 3 to 7 and 7 to 10. Picking at x = 1 drops the first, and the other
    // two merge into 3 to 10. The window from x = 4 to 6 removes the middle piece whole although
    // it covers just part of it. A NaN pick selects nothing, so the three merge back into 0 to 10.
    f.Vertical(3);
    f.Vertical(7);
    // The result tells whether something is left, so it is false for the window over everything.
    EXPECT_EQ(T::trimCurve2d(&segment, f.cutters, c.p1, c.p2, f.pieces, 0), !c.left.empty()) << c.name;
    ExpectSpans(f.Spans(), c.left, c.name);
  }
}

TEST(TrimCurve2d, SurvivorsThatCannotMergeAreKept) {
  // Splines never merge: the two pieces left of a three-piece spline stay two.
  const CNurbsCurve2d arch(2, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {{0, 0}, {5, 10}, {10, 0}});
  Fixture f;
  f.Cut(new CLine2d({3, -20}, {3, 20}));
  f.Cut(new CLine2d({7, -20}, {7, 20}));
  ASSERT_TRUE(T::trimCurve2d(&arch, f.cutters, arch.StartPoint(), arch.StartPoint(), f.pieces, 0));
  ASSERT_EQ(f.pieces.size(), 2u);
  EXPECT_NEAR(f.pieces[0]->StartPoint().x, 3, 1e-6);
  EXPECT_NEAR(f.pieces[1]->EndPoint().x, 10, 1e-9);
}

TEST(TrimCurve2d, AFullCircleKeepsItsSeamWhole) {
  const CArc2d circle({0, 0}, 2, 0, 2 * kPi, 1);
  const double a = std::acos(0.5);  // where x = 1 meets the circle
  {
    Fixture f;
    // The crossings lie at 60° and 300°. Once the left arc is gone, the parts on both sides of the
    // seam at (2, 0) must rejoin into one arc of radius 2 and angle 2a, whose middle is the seam
    // point.
    f.Vertical(1);
    ASSERT_TRUE(T::trimCurve2d(&circle, f.cutters, {-2, 0}, {-2, 0}, f.pieces, 0));
    ASSERT_EQ(f.pieces.size(), 1u);
    EXPECT_NEAR(f.pieces[0]->Length(), 2 * 2 * a, 1e-9);
    ExpectSamePoint(f.pieces[0]->GetPoint(f.pieces[0]->GetRange().Middle()), {2, 0});
  }
  {
    // Two cutters and a pick on one of the seam-side arcs: the other two
    // arcs meet and merge, also across the seam.
    Fixture f;
    // Crossings fall at 60°, 210°, 300° and 330°. The pick at 90° drops 60° to 210°, and the rest
    // runs from 210° through the seam to 60° as one arc of length about 7.33.
    f.Vertical(1);
    f.Cut(new CLine2d({-5, -1}, {5, -1}));
    ASSERT_TRUE(T::trimCurve2d(&circle, f.cutters, {0, 2}, {0, 2}, f.pieces, 0));
    double length = 0;
    for (const CCurve2d* p : f.pieces) length += p->Length();
    ASSERT_EQ(f.pieces.size(), 1u);
    EXPECT_LT(length, 4 * kPi);
    EXPECT_GT(length, 0);
  }
}

TEST(InterruptCoedgeList, AClosedRectangleCutAcrossGivesTwoChainsOverTheSeam) {
  Fixture f;
  // The cut meets the outline at (1, 0) and (1, 2). One chain runs 3 + 2 + 3 = 8 round the right,
  // the other 1 + 2 + 1 = 4 through the corner (0, 0), where the list starts and ends.
  f.Vertical(1);
  const CRefPtr<CCoedgeList> rectangle =
      new CCoedgeList(std::vector<CVec2d>{{0, 0}, {4, 0}, {4, 2}, {0, 2}}, true);
  ASSERT_TRUE(T::interruptCoedgeList(rectangle, f.cutters, f.chains));
  EXPECT_EQ(rectangle->CoedgeCount(), 0);
  ASSERT_EQ(f.chains.size(), 2u);
  const std::vector<double> lengths = f.ChainLengths();
  EXPECT_NEAR(lengths[0], 4, 1e-9);
  EXPECT_NEAR(lengths[1], 8, 1e-9);
  for (const CCoedgeList* c : f.chains) EXPECT_TRUE(c->IsConnected());
}

TEST(InterruptCoedgeList, ContinuesTheCallersLastChain) {
  Fixture f;
  f.Vertical(5);
  // This chain ends where the new one starts, so the stretch from 0 to 5 is added to it, 3 + 5 =
  // 8, and 5 to 10 opens a chain of its own.
  auto* earlier = new CCoedgeList(std::vector<CVec2d>{{-3, 0}, {0, 0}});
  f.chains.push_back(earlier);
  const CRefPtr<CCoedgeList> chain = new CCoedgeList(std::vector<CVec2d>{{0, 0}, {10, 0}});
  ASSERT_TRUE(T::interruptCoedgeList(chain, f.cutters, f.chains));
  ASSERT_EQ(f.chains.size(), 2u);
  EXPECT_EQ(f.chains[0], earlier);
  EXPECT_NEAR(earlier->Length(), 8, 1e-9);
  EXPECT_NEAR(f.chains[1]->Length(), 5, 1e-9);
}

TEST(InterruptCoedgeList, ChainsOfAnyOrientationKeepTheirLength) {
  // The middle curve runs backwards; cutters cross every curve and one
  // passes through a joint.
  const CRefPtr<CCoedgeList> chain = new CCoedgeList;
  chain->AddCurve(new CLine2d({0, 0}, {4, 0}));
  chain->AddCurve(new CLine2d({4, 4}, {4, 0}));
  chain->AddCurve(new CArc2d({4, 6}, {4, 4}, {4, 8}, 1));
  const double length = chain->Length();
  Fixture f;
  f.Cut(new CLine2d({2, -1}, {2, 1}));
  f.Cut(new CLine2d({3, 2}, {5, 2}));
  f.Cut(new CLine2d({3, 3}, {5, 5}));  // through the joint (4, 4)
  f.Cut(new CLine2d({3, 6}, {9, 6}));
  // Four cuts in an open chain give five chains, of lengths 2, 4, 2, π and π; the second bends
  // round the joint (4, 0), which no cutter touches.
  ASSERT_TRUE(T::interruptCoedgeList(chain, f.cutters, f.chains));
  double total = 0;
  for (const CCoedgeList* c : f.chains) {
    for (int i = 1; i < c->CoedgeCount(); ++i) EXPECT_TRUE(Touch(c->GetCurve(i - 1), c->GetCurve(i))) << i;
    total += c->Length();
  }
  EXPECT_NEAR(total, length, 1e-9);
  EXPECT_EQ(f.chains.size(), 5u);
}

TEST(TrimCoedgeList, PicksRemoveChainsAndTheRestJoinsUp) {
  const struct {
    std::string name;
    bool closed;
    CVec2d p1, p2;
    double tol;
    std::vector<double> lengths;
  } cases[] = {
      {"every chain within tol of the pick goes", false, {3, 0.5}, {3, 0.5}, 1, {3}},
      {"only the nearest when tol is small", false, {5, 0.5}, {5, 0.5}, 0.6, {3, 3}},
      {"window", false, {1, -1}, {2, 1}, 0, {7}},
      {"closed: the survivors join over the seam", true, {5, 0.5}, {5, 0.5}, 0.6, {24 - 4}},
  };
  for (const auto& c : cases) {
    Fixture f;
    // With tol 1 the pick at x = 3 is 0.5 from two chains, so both go and 7 to 10 stays. On the
    // closed outline the cutters cross both long sides; the pick drops the bottom stretch of 4,
    // while the top one, 1.5 away, stays, and the remaining 20 of the perimeter form one chain.
    f.Vertical(3);
    f.Vertical(7);
    const std::vector<CVec2d> points =
        c.closed ? std::vector<CVec2d>{{0, 0}, {10, 0}, {10, 2}, {0, 2}} : std::vector<CVec2d>{{0, 0}, {10, 0}};
    const CRefPtr<CCoedgeList> chain = new CCoedgeList(points, c.closed);
    EXPECT_TRUE(T::trimCoedgeList(chain, f.cutters, c.p1, c.p2, f.chains, c.tol)) << c.name;
    EXPECT_EQ(chain->CoedgeCount(), 0) << c.name;
    const std::vector<double> got = f.ChainLengths();
    ASSERT_EQ(got.size(), c.lengths.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.lengths[i], 1e-9) << c.name;
  }
}

TEST(TrimCoedgeList, BadInputNeitherCrashesNorLoops) {
  Fixture f;
  f.Vertical(3);
  f.Cut(new CLine2d({5, 0}, {0, 1}, {0, 0}));  // a zero-length stop on the chain
  f.Cut(new CLine2d({6, 0}, {6, 0}));           // degenerate: meets nothing
  const CRefPtr<CCoedgeList> broken = new CCoedgeList;
  broken->AddCurve(new CLine2d({0, 0}, {4, 0}));
  broken->AddCurve(new CLine2d({6, 0}, {9, 0}));
  EXPECT_TRUE(T::trimCoedgeList(broken, f.cutters, {std::nan(""), 0}, {std::nan(""), 0}, f.chains, 1));
  // A NaN pick removes nothing, so the full 4 + 3 = 7 must remain; the gap from x = 4 to 6 is not
  // bridged and adds no length.
  double total = 0;
  for (const CCoedgeList* c : f.chains) total += c->Length();
  EXPECT_NEAR(total, 7, 1e-9);
  EXPECT_FALSE(T::trimCoedgeList(nullptr, f.cutters, {0, 0}, {0, 0}, f.chains, 1));
  const CRefPtr<CCoedgeList> empty = new CCoedgeList;
  EXPECT_FALSE(T::trimCoedgeList(empty, f.cutters, {0, 0}, {0, 0}, f.chains, 1));
  EXPECT_FALSE(T::trimCoedgeList(broken, {}, {0, 0}, {0, 0}, f.chains, 1));
}

}  // namespace
