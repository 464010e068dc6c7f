/*
 * Checks which way and how often a chain of curves winds about a point: +1 for counter-clockwise,
 * -1 for clockwise, 0 outside, with a separate flag for points on the boundary. A table of small
 * shapes covers the plain answers, and further tests cover open chains, NaN and rays that meet
 * vertices or gaps. The last test builds random loops and compares WindingNumber with a slow
 * reference that adds up sampled angles. That reference is unreliable close to a curve, so a
 * distance helper filters such points out first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Ellipse2d.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/topology/Winding.h"

using namespace kora;
using namespace kora::testing;

namespace {
// Marks a table entry whose onBoundary flag is tested instead of its number. It must stay apart
// from the real windings in the table, which are -1, 0 and 1.
constexpr int kBoundary = 99;

struct Case {
  std::string name;
  std::function<CLoop*()> make;
  std::vector<std::pair<CVec2d, int>> points;  // expected winding, or kBoundary
};

// A three-quarter disk: the mouth (x > 0, y < 0) is cut out.
CLoop* Pie() {
  // The arc runs clockwise from (0, -2) over the left and top to (2, 0), three quarters of a turn.
  // MakeClosed supplies the missing radius back to the centre, which is why (1, 0) is expected on
  // the boundary. Reverse then makes the loop counter-clockwise, so inside points expect +1.
  CLoop* l = new CLoop;
  l->AddCurve(new CLine2d({0, 0}, {0, -2}));
  l->AddCurve(new CArc2d({0, 0}, {0, -2}, {2, 0}, -1));
  l->MakeClosed();
  l->Reverse();
  return l;
}
}  // namespace

TEST(Winding, ClosedChainsAboutPoints) {
  // The square's last point lies 5e-7 above its top edge and still counts as boundary, so the test
  // pins a tolerance of at least that size.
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
         // Equal start and end parameters stand for the whole ellipse here: (0, 0) is expected
         // inside and (0, -1) on the curve.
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
  // Four points give three segments. The left side x = 0 is no curve of the chain, yet (0, 1) on
  // it must be reported as boundary.
  CRefPtr<CCoedgeList> three(new CCoedgeList(std::vector<CVec2d>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  EXPECT_EQ(WindingNumber(*three, {1, 1}).number, 1);
  EXPECT_TRUE(WindingNumber(*three, {0, 1}).onBoundary);
}

TEST(Winding, NanGivesNoAnswerAndNoCrash) {
  CRefPtr<CLoop> loop(PolylineLoop({{0, 0}, {NAN, 0}, {1, 1}}));
  const CWinding w = WindingNumber(*loop, {0.5, 0.2});
  EXPECT_EQ(w.number, 0);
  // Feeds the counter directly, so that a NaN query point is tested apart from NaN in the curves.
  CWindingCounter counter({NAN, NAN});
  counter.AddSegment({0, 0}, {1, 0});
  EXPECT_EQ(counter.Result().number, 0);
}

TEST(Winding, RayThroughVerticesAndGaps) {
  // The ray from the point runs through vertices and along edges.
  CRefPtr<CLoop> diamond(PolylineLoop({{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));
  // The ray leaves through a vertex where two edges meet. Counting that vertex for both edges
  // would give 2, and for neither 0.
  EXPECT_EQ(WindingNumber(*diamond, {0, 0}).number, 1);
  EXPECT_EQ(WindingNumber(*diamond, {-2, 0}).number, 0);
  CRefPtr<CLoop> steps(PolylineLoop({{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}, {0, 1}}));
  EXPECT_EQ(WindingNumber(*steps, {0.5, 0.5}).number, 1);
  EXPECT_EQ(WindingNumber(*steps, {-1, 1}).number, 0);
  EXPECT_EQ(WindingNumber(*steps, {2, 1}).number, 1);
  // A corner split by a gap far below the tolerance, right on the ray.
  CRefPtr<CLoop> split(new CLoop);
  // The second line ends just above y = 1 and the third starts just below it, so both reach the
  // ray's height. Counting the two crossings without the tiny step back between them would give 2
  // instead of 1.
  split->AddCurve(new CLine2d({0, 0}, {2, 0}));
  split->AddCurve(new CLine2d({2, 0}, {2, 1 + 1e-12}));
  split->AddCurve(new CLine2d({2, 1 - 1e-12}, {2, 2}));
  split->AddCurve(new CLine2d({2, 2}, {0, 2}));
  split->AddCurve(new CLine2d({0, 2}, {0, 0}));
  EXPECT_EQ(WindingNumber(*split, {1, 1}).number, 1);
  EXPECT_EQ(WindingNumber(*split, {-1, 1}).number, 0);
}

namespace {

// The angle swept about p by a fine polyline through the curve.
double SampledTurns(const CCoedgeList& chain, const CVec2d& p) {
  // Cross and dot of two successive directions give the signed angle between them through atan2,
  // correct while a step turns less than half a turn about p. Around a closed loop the sum is
  // close to a multiple of 2 pi.
  double angle = 0;
  for (int i = 0; i < chain.CoedgeCount(); ++i) {
    const CCurve2d* c = chain.GetCurve(i);
    CVec2d prev = c->StartPoint();
    for (int k = 1; k <= 400; ++k) {
      const CVec2d q = c->GetPoint(c->StartT() + (c->EndT() - c->StartT()) * k / 400);
      angle += std::atan2((prev - p).Cross(q - p), (prev - p).Dot(q - p));
      prev = q;
    }
  }
  return angle / (2 * kPi);
}

double DistanceToChain(const CCoedgeList& chain, const CVec2d& p) {
  // Perpendicular feet alone can miss the nearest point when it is an end of a curve, so the
  // second pass adds the ends.
  double d = 1e300;
  for (int i = 0; i < chain.CoedgeCount(); ++i) d = std::min(d, chain.GetCurve(i)->GetPerpPt(p).Distance(p));
  for (int i = 0; i < chain.CoedgeCount(); ++i)
    d = std::min({d, chain.GetCurve(i)->StartPoint().Distance(p), chain.GetCurve(i)->EndPoint().Distance(p)});
  return d;
}

}  // namespace

TEST(Winding, AgreesWithSampledAnglesOnRandomLoopsOfLinesAndArcs) {
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> cell(0, 6);
  std::uniform_real_distribution<double> coord(-1, 7);
  int checked = 0;
  for (int round = 0; round < 150; ++round) {
    CRefPtr<CLoop> loop(RandomLoopOfLinesAndArcs(rng));
    // The generator may give no loop; such a round is skipped.
    if (!loop) continue;
    for (int q = 0; q < 20; ++q) {
      // Grid points put the ray through vertices and along edges.
      const CVec2d p = q % 2 ? CVec2d(coord(rng), coord(rng)) : CVec2d(cell(rng) + 0.5, cell(rng));
      // Near an arc the 400 chords of the reference can pass on the other side of p. For a full
      // circle of radius 3 they cut in by about 1e-4, well below this limit.
      if (DistanceToChain(*loop, p) < 1e-3) continue;
      const CWinding w = WindingNumber(*loop, p);
      ASSERT_FALSE(w.onBoundary);
      EXPECT_EQ(w.number, std::lround(SampledTurns(*loop, p))) << "round " << round << " at " << p.x << ", " << p.y;
      ++checked;
    }
  }
  // At most 150 * 20 = 3000 points are tried. This bound keeps the skips above from quietly
  // emptying the test.
  EXPECT_GT(checked, 1000);
}
