// Booleans on generated pairs of every kind, checked by what a caller
// relies on: every result valid with closed loops, and the areas consistent
// (|A ∪ B| + |A ∩ B| = |A| + |B|, |A − B| = |A| − |A ∩ B|, A − B and A ∩ B
// disjoint).
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/region/GeneratedPairs.h"
#include "kora/curves/Arc2d.h"
#include "kora/predicates/CurveCrossing.h"
#include "kora/offset/Offset.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/region/PolySplit.h"

namespace kora::test {
namespace {

double Area(const CPolygon* p) { return p ? p->Area() : 0; }

// How far a point on the curve may be from where it should be: its
// rounding, which grows with an arc's centre and radius.
double Placement(const CCurve2d& c) {
  const auto* arc = dynamic_cast<const CArc2d*>(&c);
  return arc ? 1e-15 * (arc->Radius() + std::fabs(arc->Center().x) + std::fabs(arc->Center().y)) : 0;
}

// How far apart the circles of two arcs stay (0 where they meet): arcs
// cannot end in one point if their circles have none.
double Separation(const CCurve2d& a, const CCurve2d& b) {
  const auto* x = dynamic_cast<const CArc2d*>(&a);
  const auto* y = dynamic_cast<const CArc2d*>(&b);
  if (!x || !y) return 0;
  const double d = x->Center().Distance(y->Center()), r = x->Radius(), s = y->Radius();
  return std::max({0.0, d - (r + s), std::fabs(r - s) - d});
}

// The largest gap between the end of a curve and the start of the next,
// beyond their rounding and the separation of their circles.
double LargestJoint(const CPolygon& p) {
  double gap = 0;
  for (int i = 0; i < p.LoopCount(); ++i) {
    const CLoop& loop = *p.GetLoop(i);
    for (int j = 0; j < loop.CoedgeCount(); ++j) {
      const CCurve2d& a = *loop.GetCurve(j);
      const CCurve2d& b = *loop.GetCurve((j + 1) % loop.CoedgeCount());
      gap = std::max(gap, a.EndPoint().Distance(b.StartPoint()) - Placement(a) - Placement(b) - Separation(a, b));
    }
  }
  return gap;
}

// Whether every contact between two curves of the region is a point that
// ends one of them (loops meeting at a vertex), which the contact check
// reports.
bool OnlyVertexContacts(const CPolygon& p) {
  std::vector<const CCurve2d*> curves;
  for (int i = 0; i < p.LoopCount(); ++i)
    for (int j = 0; j < p.GetLoop(i)->CoedgeCount(); ++j) curves.push_back(p.GetLoop(i)->GetCurve(j));
  const auto isEnd = [](const CCurve2d& c, const CVec2d& x) {
    return c.StartPoint().Distance(x) <= 2 * g_DistEpsilon || c.EndPoint().Distance(x) <= 2 * g_DistEpsilon;
  };
  std::vector<CCurveContact> contacts;
  for (size_t i = 0; i < curves.size(); ++i)
    for (size_t j = i + 1; j < curves.size(); ++j) {
      contacts.clear();
      FindCurveContacts(*curves[i], *curves[j], g_DistEpsilon, contacts);
      for (const CCurveContact& c : contacts)
        if (c.overlap || !(isEnd(*curves[i], c.point) || isEnd(*curves[j], c.point))) return false;
    }
  return true;
}

// Why a result is unsound, or empty.
std::string Fault(const CPolygon* r) {
  if (!r) return "";
  const unsigned failed = r->FailedChecks(CPolygon::kStandardChecks);
  if (failed & ~unsigned(CPolygon::kCheckSelfContact)) return "fails checks " + std::to_string(failed);
  if (failed && !OnlyVertexContacts(*r)) return "curves cross or overlap";
  if (LargestJoint(*r) > 1e-9) { char text[48]; std::snprintf(text, sizeof text, "a joint gap of %.2g", LargestJoint(*r)); return text; }
  return "";
}

TEST(BooleanProperties, ValidResultsAndConsistentAreasOnGeneratedPairs) {
  CBooleanOperate2D op;
  int cases = 0;
  for (int kind = 0; kind < kPairKinds; ++kind) {
    int faults = 0;
    for (int k = 0; k < 200; ++k, ++cases) {
      const auto [a, b] = GeneratedPair(kind, k);
      const CRefPtr<CPolygon> u = op.Unite(a, b), i = op.Intersect(a, b), d = op.Subtract(a, b);
      const double tol = NearTolerance(kind) ? 1e-5 : 1e-9;
      std::string why;
      for (const auto& [name, r] : {std::pair{"union", u.get()}, {"intersection", i.get()}, {"difference", d.get()}})
        if (const std::string f = Fault(r); why.empty() && !f.empty()) why = std::string(name) + " " + f;
      if (!u) why = "no union";
      const double areaA = a->Area(), areaB = b->Area();
      if (why.empty() && std::fabs(Area(u) + Area(i) - areaA - areaB) > tol * (1 + areaA + areaB))
        why = "union and intersection areas " + std::to_string(Area(u)) + " + " + std::to_string(Area(i));
      if (why.empty() && std::fabs(Area(d) + Area(i) - areaA) > tol * (1 + areaA))
        why = "difference area " + std::to_string(Area(d));
      if (why.empty() && d && i) {
        const CRefPtr<CPolygon> both = op.Intersect(d, i);
        if (Area(both) > tol * (1 + areaA)) why = "difference meets intersection";
      }
      if (!why.empty() && faults++ < 3) ADD_FAILURE() << "kind " << kind << " pair " << k << ": " << why;
    }
    EXPECT_EQ(faults, 0) << "kind " << kind;
  }
  EXPECT_EQ(cases, 200 * kPairKinds);
}

// The other users of the engine hand back regions too: the faces of a cut
// by a line, and offsets inward and outward, sound in the same way.
TEST(BooleanProperties, SplitFacesAndOffsetsAreValidOnGeneratedPairs) {
  int faces = 0, offsets = 0;
  for (int kind = 0; kind < kPairKinds; ++kind) {
    int faults = 0;
    for (int k = 0; k < 100; ++k) {
      const CRefPtr<CPolygon> a = GeneratedPair(kind, k).first;
      bench::SplitMix64 rng{static_cast<std::uint64_t>(kind * 1000 + k)};
      const double angle = rng.Uniform(0, M_PI), across = rng.Uniform(-0.5, 0.5);
      const CVec2d along(std::cos(angle), std::sin(angle)), normal(-along.y, along.x);
      const CRefPtr<CLoop> cutter = new CLoop(std::vector<CVec2d>{normal * across - along * 5, normal * across + along * 5}, false);
      std::vector<CPolygon*> pieces;
      CPolySplit().Split(a, cutter, pieces, nullptr, kExtendNone, true);
      std::string why;
      for (CPolygon* piece : pieces) {
        const CRefPtr<CPolygon> held(piece);
        ++faces;
        if (const std::string f = Fault(held); why.empty() && !f.empty()) why = "split face " + f;
      }
      for (double d : {0.05, -0.05, 0.3}) {
        CPolygon* out = nullptr;
        delete PolygonOffset(a, out, d);
        const CRefPtr<CPolygon> held(out);
        ++offsets;
        if (const std::string f = Fault(held); why.empty() && !f.empty()) why = "offset " + f;
      }
      if (!why.empty() && faults++ < 3) ADD_FAILURE() << "kind " << kind << " pair " << k << ": " << why;
    }
    EXPECT_EQ(faults, 0) << "kind " << kind;
  }
  EXPECT_GT(faces, 100 * kPairKinds);
  EXPECT_EQ(offsets, 300 * kPairKinds);
}

}  // namespace
}  // namespace kora::test
