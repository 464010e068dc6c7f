/*
 * Holds WindingNumber to winding numbers worked out by hand. A table pairs closed loops of lines,
 * arcs and an ellipse with probe points, and one test builds each loop and asks about its points,
 * expecting either boundary contact or a signed number. Separate tests cover a chain left open and
 * NaN coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "curves/Ellipse2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "query/Winding.h"

using namespace kora;
using namespace kora::testing;

namespace {
// Marks a point expected on the boundary; it must differ from the real winding numbers in the
// table, which are -1, 0 and 1.
constexpr int kBoundary = 99;

struct Case {
  std::string name;
  std::function<CLoop*()> make;
  std::vector<std::pair<CVec2d, int>> points;  // expected winding, or kBoundary
};

// A three-quarter disk: the mouth (x > 0, y < 0) is cut out.
CLoop* Pie() {
  // The arc's -1 takes it clockwise from (0, -2) by (-2, 0) and (0, 2) to (2, 0), so the loop runs
  // clockwise until Reverse makes its inside count +1.
  CLoop* l = new CLoop;
  l->AddCurve(new CLine2d({0, 0}, {0, -2}));
  l->AddCurve(new CArc2d({0, 0}, {0, -2}, {2, 0}, -1));
  l->MakeClosed();
  l->Reverse();
  return l;
}
}  // namespace

TEST(Winding, ClosedChainsAboutPoints) {
  const Case cases[] = {
      {"square", [] { return Rectangle(0, 0, 2, 2); },
       {{{1, 1}, 1}, {{3, 1}, 0}, {{2, 1}, kBoundary}, {{2, 2}, kBoundary}, {{1, 2 + 5e-7}, kBoundary}}},
      {"clockwise square", [] { return Rectangle(0, 0, 2, 2, false); }, {{{1, 1}, -1}, {{-1, -1}, 0}}},
      // The diameter is the chord of both arcs.
      {"circle of two arcs", [] { return Circle({0, 0}, 1); },
       {{{0, 0}, 1}, {{0.5, 0}, 1}, {{-0.99, 0}, 1}, {{0, 0.9}, 1}, {{0, -0.9}, 1}, {{1.01, 0}, 0}, {{0, 1}, kBoundary},
        {{0.6, 0.8}, kBoundary}, {{5, 0}, 0}}},
      {"clockwise circle", [] { return Circle({0, 0}, 1, false); }, {{{0.5, 0}, -1}, {{0, 0.5}, -1}, {{2, 2}, 0}}},
      {"slot", [] { return Slot(4, 1); },
       {{{-0.9, 0}, 1}, {{4.9, 0}, 1}, {{4.9, 0.9}, 0}, {{-0.5, -0.5}, 1}, {{2, 1.5}, 0}, {{5, 0}, kBoundary}}},
      {"pie", Pie, {{{1, -1}, 0}, {{-1, -1}, 1}, {{1, 1}, 1}, {{1.9, -0.1}, 0}, {{1, 0}, kBoundary}}},
      {"ellipse curve", [] {
         CLoop* l = new CLoop;
         l->AddCurve(new CEllipse2d({0, 0}, {1, 0}, 2, 1, 0, 0));
         return l;
       },
       {{{0, 0}, 1}, {{1.9, 0}, 1}, {{0, 0.99}, 1}, {{0, 1.01}, 0}, {{2, 0}, kBoundary}, {{0, -1}, kBoundary}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefPtr<CLoop> loop(c.make());
    for (const auto& [p, expected] : c.points) {
      // At the default tolerance the point 5e-7 above the square's top still counts as contact.
      const CWinding w = WindingNumber(*loop, p);
      if (expected == kBoundary) {
        EXPECT_TRUE(w.onBoundary) << p.x << ", " << p.y;
      } else {
        EXPECT_FALSE(w.onBoundary) << p.x << ", " << p.y;
        EXPECT_EQ(w.number, expected) << p.x << ", " << p.y;
      }
    }
  }
}

TEST(Winding, OpenChainCountsAsClosedByItsChord) {
  // Three lines from (0, 0) round to (0, 2); the missing left side is the chord, so (0, 1) counts
  // as boundary.
  CRefPtr<CCoedgeList> three(new CCoedgeList(std::vector<CVec2d>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  EXPECT_EQ(WindingNumber(*three, {1, 1}).number, 1);
  EXPECT_TRUE(WindingNumber(*three, {0, 1}).onBoundary);
}

TEST(Winding, NanGivesNoAnswerAndNoCrash) {
  CRefPtr<CLoop> loop(PolylineLoop({{0, 0}, {NAN, 0}, {1, 1}}));
  const CWinding w = WindingNumber(*loop, {0.5, 0.2});
  EXPECT_EQ(w.number, 0);
  // Here the point is NaN and the segment is sound, the reverse of the loop above.
  CWindingCounter counter({NAN, NAN});
  counter.AddSegment({0, 0}, {1, 0});
  EXPECT_EQ(counter.Result().number, 0);
}
