/*
 * Tests the validity checks of polygons and loops in three ways: fixtures with a known result,
 * broken or extreme input, and random loops whose self-contact is compared with a slower,
 * independent calculation. For straight sides that calculation measures every pair of sides. For
 * loops with arcs it cuts the curves into short chords and judges only the rounds where these give
 * a clear answer. Both random tests count their outcomes, so a run that hardly ever produced one
 * of the two answers fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kernel/topology/TopologyFixtures.h"

using namespace kora;
using namespace kora::testing;

namespace {

// One table row. `make` builds a new polygon that the test hands to a CRefPtr, and `fails` of 0
// means the polygon is valid.
struct Fixture {
  std::string name;
  std::function<CPolygon*()> make;
  unsigned fails;  // the checks of kStandardChecks that fail
};

// Four points without the closing flag give three lines; the side from (0, 10) back to (0, 0) is
// absent.
CLoop* Open() { return new CLoop(std::vector<CVec2d>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }

CLoop* WithGap() {
  CLoop* l = new CLoop;
  l->AddCurve(new CLine2d({0, 0}, {10, 0}));
  l->AddCurve(new CLine2d({10, 0}, {10, 10}));
  // Starts 0.001 above the end of the line before. The chain's first start and last end still
  // coincide, so it counts as closed and only the connection check fails.
  l->AddCurve(new CLine2d({10, 10.001}, {0, 10}));
  l->AddCurve(new CLine2d({0, 10}, {0, 0}));
  return l;
}

CLoop* WithZeroLengthLine() {
  CLoop* l = Rectangle(0, 0, 10, 10);
  // Placed on the corner (10, 0), the line leaves the chain closed and connected, so only the
  // curve check can object.
  l->InsertCurve(1, new CLine2d({10, 0}, {10, 0}));
  return l;
}

// A U-turn drawn as an outer loop made clockwise is a hole: nest it in a
// big square to test holes of arcs.
CLoop* ReversedSlot(double dx, double dy) {
  CLoop* l = Slot(4, 1);
  l->Translate({dx, dy});
  l->Reverse();
  return l;
}

// A tip of 0.023 rad at the origin, cut off by a line that crosses its two
// sides 1.8e-6 apart, where the tip is 1.6e-7 wide: the outline of the
// line's side with the tip's end added, as a Boolean gives it when it keeps
// the crossings apart (they are farther apart than the tolerance). The
// crossing on the lower side lies within the tolerance of the upper side.
CLoop* CutTipOutline() {
  // The tip's sides are y = ±s x and the cutting line is y = t (x - x0). Equating them gives x = t
  // x0 / (t + s) on the lower side, about 6.9e-6, and t x0 / (t - s) on the upper, about 8.7e-6.
  const double s = 0.0115, t = std::tan(0.1), x0 = 7.7e-6;
  const double lower = t * x0 / (t + s), upper = t * x0 / (t - s);
  return PolylineLoop({{x0 - 1, -t}, {x0 + 1, -1}, {x0 + 1, t}, {upper, s * upper}, {0, 0}, {lower, -s * lower}});
}

CPolygon* Rotated(CPolygon* p, double angle) {
  // Turns the polygon in place and returns the same pointer, so that a fixture can be written as
  // one expression.
  p->Rotate({3, 1}, angle);
  return p;
}

}  // namespace

TEST(PolygonValidity, EachFixtureFailsItsOwnCheck) {
  using P = CPolygon;
  const Fixture fixtures[] = {
      {"square", [] { return PolygonOf({Rectangle(0, 0, 10, 10)}); }, 0},
      {"circle of two arcs", [] { return PolygonOf({Circle({0, 0}, 3)}); }, 0},
      {"slot", [] { return PolygonOf({Slot(10, 1)}); }, 0},
      {"turned big slot", [] { return Rotated(PolygonOf({Slot(10, 1000)}), 0.3); }, 0},
      {"square with holes", [] {
         return PolygonOf({Rectangle(0, 0, 20, 10), Rectangle(1, 1, 3, 3, false), Circle({10, 5}, 2, false),
                           ReversedSlot(14, 5)});
       }, 0},
      {"island in a hole", [] {
         // Senses alternate with depth: outer counter-clockwise, hole clockwise, island
         // counter-clockwise again.
         return PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(2, 2, 8, 8, false), Rectangle(4, 4, 6, 6)});
       }, 0},
      {"two outer loops", [] { return PolygonOf({Rectangle(0, 0, 1, 1), Rectangle(2, 0, 3, 1)}); }, 0},
      {"open loop", [] { return PolygonOf({Open()}); }, P::kCheckClosed},
      {"gap between coedges", [] { return PolygonOf({WithGap()}); }, P::kCheckConnected},
      {"zero-length curve", [] { return PolygonOf({WithZeroLengthLine()}); }, P::kCheckCurves},
      {"bow-tie", [] { return PolygonOf({PolylineLoop({{0, 0}, {10, 0}, {2, 6}, {2, -2}})}); }, P::kCheckSelfContact},
      {"clockwise outer", [] { return PolygonOf({Rectangle(0, 0, 10, 10, false)}); }, P::kCheckOrientation},
      {"hole outside its outer loop", [] { return PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(20, 0, 25, 5, false)}); },
       P::kCheckNesting},
      {"hole touching its outer loop at a vertex", [] {
         // Clockwise, as a hole must be, with its vertex (0, 5) on the left side of the square.
         CLoop* hole = PolylineLoop({{0, 5}, {5, 8}, {5, 2}});
         return PolygonOf({Rectangle(0, 0, 10, 10), hole});
       }, P::kCheckSelfContact},
      {"hole in a hole", [] {
         return PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(1, 1, 9, 9, false), Rectangle(2, 2, 3, 3, false)});
       }, P::kCheckNesting},
      {"outer loop inside another", [] { return PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(2, 2, 3, 3)}); },
       P::kCheckNesting},
      {"two holes overlapping", [] {
         // The outlines of the holes cross at (5, 4) and (4, 5).
         return PolygonOf({Rectangle(0, 0, 10, 10), Rectangle(1, 1, 5, 5, false), Rectangle(4, 4, 6, 6, false)});
       }, P::kCheckSelfContact},
      {"tip thinner than the tolerance, cut", [] { return PolygonOf({CutTipOutline()}); }, P::kCheckSelfContact},
      {"circle touching a line inside", [] {
         // The circle's top (5, 10) just touches the upper side. It is the middle of a half arc,
         // not an end point, so comparing vertices alone would not find it.
         return PolygonOf({Rectangle(0, 0, 10, 10), Circle({5, 8}, 2, false)});
       }, P::kCheckSelfContact},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    CRefPtr<CPolygon> p(f.make());
    // Equality, not a bit test: a faulty fixture must fail its own check and no other.
    EXPECT_EQ(p->FailedChecks(), f.fails);
    EXPECT_EQ(p->IsValid(), f.fails == 0);
    // Asking only for the other checks passes.
    EXPECT_TRUE(p->IsValid(CPolygon::kStandardChecks & ~f.fails));
  }
}

TEST(PolygonValidity, BrokenInputFailsWithoutCrashing) {
  CRefPtr<CPolygon> nan(PolygonOf({PolylineLoop({{0, 0}, {10, 0}, {NAN, 10}, {0, 10}})}));
  EXPECT_TRUE(nan->FailedChecks() & CPolygon::kCheckCurves);
  CRefPtr<CPolygon> nullCurve(PolygonOf({Rectangle(0, 0, 1, 1)}));
  // Adds a coedge that has no curve, which the checks must report and not dereference.
  nullCurve->GetLoop(0)->NewCoedge();
  EXPECT_TRUE(nullCurve->FailedChecks() & CPolygon::kCheckCurves);
  CRefPtr<CPolygon> emptyLoop(new CPolygon);
  emptyLoop->NewLoop();
  // A loop without coedges is invalid, whereas a polygon without loops, tested next, is valid.
  EXPECT_FALSE(emptyLoop->IsValid());
  EXPECT_TRUE(CRefPtr<CPolygon>(new CPolygon)->IsValid());
  // A spike: out and back along one line.
  CRefPtr<CPolygon> spike(PolygonOf({PolylineLoop({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 15}, {5, 10}, {0, 10}})}));
  EXPECT_TRUE(spike->FailedChecks() & CPolygon::kCheckSelfContact);
  // Loops spanning nearly all of the doubles, nested and not.
  const double big = 1e308;
  // The outer square is 2e308 wide, more than the largest double (about 1.8e308), so a plain width
  // or area would overflow to infinity. Nesting must still be decided correctly.
  CRefPtr<CPolygon> huge(PolygonOf({Rectangle(-big, -big, big, big), Rectangle(-1, -1, 1, 1, false),
                                    Rectangle(0.5 * big, 0.5 * big, 0.9 * big, 0.9 * big, false)}));
  EXPECT_EQ(huge->FailedChecks(CPolygon::kCheckNesting), 0u);
}

TEST(Loop, IsStrictlyValidReportsTheFault) {
  struct Case {
    std::function<CLoop*()> make;
    std::string fault;
  } cases[] = {
      {[] { return Slot(3, 1); }, ""},
      {[] { return Rectangle(0, 0, 2, 2, false); }, ""},
      {Open, "loop not closed\n"},
      {WithGap, "coedges not connected\n"},
      {WithZeroLengthLine, "degenerate curve\n"},
      {[] { return PolylineLoop({{0, 0}, {10, 0}, {2, 6}, {2, -2}}); }, "curves cross or touch\n"},
  };
  for (const Case& c : cases) {
    CRefPtr<CLoop> loop(c.make());
    std::ostringstream report;
    // An empty fault text means the loop is valid. The clockwise rectangle is among these, as a
    // loop on its own may run either way.
    EXPECT_EQ(loop->IsStrictlyValid(&report), c.fault.empty()) << c.fault;
    EXPECT_EQ(report.str(), c.fault);
  }
}

namespace {

// Twice the signed area of triangle abc: positive when c lies left of the direction from a to b,
// zero when the three are in line.
double Orient(const CVec2d& a, const CVec2d& b, const CVec2d& c) { return (b - a).Cross(c - a); }

double PointSegment(const CVec2d& p, const CVec2d& a, const CVec2d& b) {
  const CVec2d ab = b - a;
  // Projects p on the line and clamps the parameter to the segment. For p = (5, 3) and a segment
  // from (0, 0) to (4, 0), t = 20 / 16 is cut to 1, so the distance is taken to (4, 0). The ends a
  // and b must differ, because their squared distance is the divisor.
  const double t = std::min(std::max((p - a).Dot(ab) / ab.SqLength(), 0.0), 1.0);
  return (a + ab * t).Distance(p);
}

double SegmentSegment(const CVec2d& a, const CVec2d& b, const CVec2d& c, const CVec2d& d) {
  const double o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  // Only a proper crossing, with each segment's ends strictly on opposite sides of the other,
  // returns 0 here. Otherwise an end point takes part in the shortest distance, so the four
  // distances below suffice; they also give 0 for touching or overlapping segments.
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return 0;
  return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

// Every pair of sides: neighbours may only share their vertex.
bool BruteForceSelfContact(const std::vector<CVec2d>& p) {
  const int n = static_cast<int>(p.size());
  const double tol = 1e-6;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const CVec2d &a = p[i], &b = p[(i + 1) % n], &c = p[j], &d = p[(j + 1) % n];
      if (j == i + 1) {
        // Here b and c are the same vertex, so the plain distance would be 0 for all neighbours.
        // Testing the far ends finds sides that fold back: (0, 0), (4, 0), (2, 0) puts d on side
        // ab.
        if (PointSegment(d, a, b) <= tol || PointSegment(a, c, d) <= tol) return true;
      } else if (i == 0 && j == n - 1) {
        // First and last side share a = d, so here the far ends are b and c.
        if (PointSegment(b, c, d) <= tol || PointSegment(c, a, b) <= tol) return true;
      } else if (SegmentSegment(a, b, c, d) <= tol) {
        return true;
      }
    }
  return false;
}

}  // namespace

TEST(PolygonValidity, SelfContactAgreesWithEveryPairChecked) {
  // A fixed seed lets a failing round number be reproduced.
  std::mt19937 rng(12345);
  int contacts = 0, cases = 0;
  for (int round = 0; round < 400; ++round) {
    // Grid points make touches and collinear overlaps common.
    const bool grid = round % 2 == 0;
    std::uniform_int_distribution<int> count(3, 9), cell(0, 4);
    std::uniform_real_distribution<double> coord(0, 10);
    std::vector<CVec2d> raw;
    for (int i = count(rng); i > 0; --i) raw.push_back(grid ? CVec2d(cell(rng), cell(rng)) : CVec2d(coord(rng), coord(rng)));
    // Repeated neighbouring points, including a last one equal to the first, are dropped. They
    // would make sides of length zero, for which PointSegment divides by zero and the neighbour
    // rule no longer holds.
    std::vector<CVec2d> pts;
    for (const CVec2d& q : raw)
      if (pts.empty() || pts.back() != q) pts.push_back(q);
    while (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
    if (pts.size() < 3) continue;
    ++cases;
    CRefPtr<CPolygon> polygon(PolygonOf({new CLoop(pts, true)}));
    const bool expected = BruteForceSelfContact(pts);
    contacts += expected;
    const bool found = (polygon->FailedChecks(CPolygon::kCheckSelfContact) & CPolygon::kCheckSelfContact) != 0;
    EXPECT_EQ(found, expected) << "round " << round;
  }
  // Both answers were exercised.
  EXPECT_GT(contacts, cases / 10);
  EXPECT_LT(contacts, cases - cases / 10);
}

namespace {

// Gives n + 1 points evenly spaced in the parameter, both ends included, so neighbouring curves
// have their common vertex in both lists.
std::vector<CVec2d> Samples(const CCurve2d& c, int n) {
  std::vector<CVec2d> s;
  for (int k = 0; k <= n; ++k) s.push_back(c.GetPoint(c.StartT() + (c.EndT() - c.StartT()) * k / n));
  return s;
}

// What fine polylines through two curves say about them, away from the
// vertices they share: whether they properly cross, and how near they come.
struct Sampled {
  bool cross = false;
  // Stays this large when no pair of pieces is compared, which the caller then reads as clear.
  double nearest = 1e300;
};

Sampled CompareSampled(const std::vector<CVec2d>& x, const std::vector<CVec2d>& y, const std::vector<CVec2d>& shared) {
  const auto nearShared = [&](const CVec2d& p) {
    for (const CVec2d& v : shared)
      if (p.Distance(v) < 0.05) return true;
    return false;
  };
  Sampled r;
  CBox2d bx, by;
  for (const CVec2d& p : x) bx.Extend(p);
  for (const CVec2d& p : y) by.Extend(p);
  // Boxes farther apart than the margin end the comparison early. The margin must stay above the
  // 0.01 the caller uses as its limit for clear, or a near miss would be taken for clear.
  if (!bx.Intersects(by, 0.02)) return r;
  for (size_t i = 0; i + 1 < x.size(); ++i) {
    // Neighbouring curves meet at the shared vertex anyway, so pieces with an end close to it are
    // left out; they would bring the nearest distance to 0 in each such pair.
    if (nearShared(x[i]) || nearShared(x[i + 1])) continue;
    for (size_t j = 0; j + 1 < y.size(); ++j) {
      if (nearShared(y[j]) || nearShared(y[j + 1])) continue;
      r.nearest = std::min(r.nearest, SegmentSegment(x[i], x[i + 1], y[j], y[j + 1]));
      const double o1 = Orient(x[i], x[i + 1], y[j]), o2 = Orient(x[i], x[i + 1], y[j + 1]);
      const double o3 = Orient(y[j], y[j + 1], x[i]), o4 = Orient(y[j], y[j + 1], x[i + 1]);
      // The strict signs leave out a mere touch. That still makes `nearest` tiny, so the pair is
      // neither crossing nor clear.
      if (o1 * o2 < 0 && o3 * o4 < 0) r.cross = true;
    }
  }
  return r;
}

}  // namespace

TEST(PolygonValidity, SelfContactOfArcsAgreesWithSampledCurves) {
  std::mt19937 rng(2024);
  int crossing = 0, clear = 0;
  for (int round = 0; round < 200; ++round) {
    CRefPtr<CLoop> loop(RandomLoopOfLinesAndArcs(rng));
    if (!loop || loop->CoedgeCount() < 3) continue;
    const int n = loop->CoedgeCount();
    std::vector<std::vector<CVec2d>> samples;
    for (int i = 0; i < n; ++i) samples.push_back(Samples(*loop->GetCurve(i), 48));
    bool anyCross = false, allClear = true;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        std::vector<CVec2d> shared;
        // Curve i ends where curve i + 1 starts; the next line adds the vertex where the last
        // curve meets the first.
        if (j == i + 1) shared.push_back(loop->GetCurve(i)->EndPoint());
        if (i == 0 && j == n - 1) shared.push_back(loop->GetCurve(j)->EndPoint());
        const Sampled s = CompareSampled(samples[i], samples[j], shared);
        anyCross = anyCross || s.cross;
        // One crossing pair settles the round, but calling it clear needs every pair to stay more
        // than 0.01 apart.
        allClear = allClear && s.nearest > 0.01;
      }
    if (!anyCross && !allClear) continue;  // near misses the samples cannot judge
    // The polygon gets a clone, since `loop` remains owned by its own CRefPtr.
    CRefPtr<CPolygon> polygon(PolygonOf({loop->Clone()}));
    const bool found = polygon->FailedChecks(CPolygon::kCheckSelfContact) != 0;
    EXPECT_EQ(found, anyCross) << "round " << round;
    (anyCross ? crossing : clear)++;
  }
  EXPECT_GT(crossing, 20);
  EXPECT_GT(clear, 20);
}
