// Planar Booleans on random regions: loops of lines and arcs through points
// of a coarse grid (shared vertices, shared and collinear edges, identical
// operands are common), some moved by less than or about the tolerance,
// arcs of any bulge up to half circles and nearly flat ones.
//
// Checked on every input: each result is a valid region (vertex contacts
// apart). Where both operands are valid regions, also:
// area(A ∪ B) + area(A ∩ B) = area(A) + area(B),
// area(A − B) + area(A ∩ B) = area(A), and A − B does not overlap A ∩ B.
// Operands are read by the non-zero rule, so their areas are those of their
// union with nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/topology/Loop.h"
#include "kora/topology/Polygon.h"
#include "support/FuzzInput.h"

using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;

namespace {

double Coordinate(fuzz::Input& in) {
  const double grid = in.Small(0, 15);
  const int nudge = in.Byte();
  // Most points on the grid; some within or just beyond the tolerance of it.
  if (nudge < 192) return grid;
  static const double kOffsets[] = {1e-9, 4e-7, 9e-7, 1.1e-6, 3e-6, 1e-4, 0.5, 1.0 / 3};
  return grid + (nudge & 1 ? -1 : 1) * kOffsets[(nudge >> 1) % 8];
}

// A bulge of 0 is a line; otherwise the arc's middle lies off the chord's
// middle by bulge times the half chord, to the left for a positive bulge.
double Bulge(fuzz::Input& in) {
  const int b = in.Byte();
  if (b < 160) return 0;
  static const double kBulges[] = {1, -1, 0.5, -0.5, 0.1, -0.1, 1e-3, -1e-3, 1e-6, -1e-6, 0.99, -0.99};
  return kBulges[b % 12];
}

kora::CCurve2d* Edge(const CVec2d& a, const CVec2d& b, double bulge) {
  if (bulge == 0) return new kora::CLine2d(a, b);
  const CVec2d half = (b - a) * 0.5;
  const CVec2d middle = a + half + CVec2d(-half.y, half.x) * bulge;
  return new kora::CArc2d(a, middle, b);
}

CRefPtr<CPolygon> Operand(fuzz::Input& in) {
  CRefPtr<CPolygon> polygon(new CPolygon);
  const int loops = in.Small(1, 3);
  for (int l = 0; l < loops; ++l) {
    std::vector<CVec2d> points;
    const int count = in.Small(2, 8);
    for (int i = 0; i < count; ++i) {
      const CVec2d p(Coordinate(in), Coordinate(in));
      if (points.empty() || p.Distance(points.back()) > 1e-3) points.push_back(p);
    }
    // Most loops go round their points by angle, which gives simple loops
    // where the arcs allow it; the rest take the points as they come.
    if (in.Byte() < 192) {
      CVec2d centre(0, 0);
      for (const CVec2d& p : points) centre = centre + p * (1.0 / points.size());
      std::sort(points.begin(), points.end(), [&](const CVec2d& p, const CVec2d& q) {
        return std::atan2(p.y - centre.y, p.x - centre.x) < std::atan2(q.y - centre.y, q.x - centre.x);
      });
      points.erase(std::unique(points.begin(), points.end(),
                               [](const CVec2d& p, const CVec2d& q) { return p.Distance(q) <= 1e-3; }),
                   points.end());
    }
    while (points.size() > 1 && points.back().Distance(points.front()) <= 1e-3) points.pop_back();
    if (points.size() < 2) continue;
    kora::CLoop* loop = polygon->NewLoop();
    for (std::size_t i = 0; i < points.size(); ++i) {
      double bulge = Bulge(in);
      // Two points make a loop only with an arc between them.
      if (points.size() == 2 && bulge == 0) bulge = i == 0 ? 1 : 0.5;
      loop->AddCurve(Edge(points[i], points[(i + 1) % points.size()], bulge));
    }
  }
  return polygon;
}

double AreaOf(const CPolygon* region) { return region ? region->Area() : 0.0; }

double Perimeter(const CPolygon* region) {
  double length = 0;
  for (int l = 0; region && l < region->LoopCount(); ++l)
    for (int i = 0; i < region->GetLoop(l)->CoedgeCount(); ++i) length += region->GetLoop(l)->GetCurve(i)->Length();
  return length;
}

// The operands as text on stderr, for whoever reads a failure: a line per
// curve, "line" and its ends or "arc", its ends, centre, radius and sense.
void Describe(const char* name, const CPolygon* region) {
  std::fprintf(stderr, "%s:\n", name);
  for (int l = 0; region && l < region->LoopCount(); ++l) {
    std::fprintf(stderr, " loop %d\n", l);
    for (int i = 0; i < region->GetLoop(l)->CoedgeCount(); ++i) {
      const kora::CCurve2d* c = region->GetLoop(l)->GetCurve(i);
      const CVec2d s = c->StartPoint(), e = c->EndPoint();
      if (const auto* arc = dynamic_cast<const kora::CArc2d*>(c))
        std::fprintf(stderr, "  arc %.17g %.17g  %.17g %.17g  centre %.17g %.17g radius %.17g sense %d\n", s.x, s.y,
                     e.x, e.y, arc->Center().x, arc->Center().y, arc->Radius(), arc->ClockSign());
      else
        std::fprintf(stderr, "  line %.17g %.17g  %.17g %.17g\n", s.x, s.y, e.x, e.y);
    }
  }
}

void ExpectValid(const CPolygon* region, const char* what) {
  constexpr unsigned kChecks = CPolygon::kStandardChecks & ~unsigned(CPolygon::kCheckSelfContact);
  const unsigned failed = region ? region->FailedChecks(kChecks) : 0u;
  if (failed == 0) return;
  std::fprintf(stderr, "failed checks 0x%x\n", failed);
  fuzz::Fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const CRefPtr<CPolygon> a = Operand(in);
  // One byte in eight makes the operands identical.
  const CRefPtr<CPolygon> b = in.Byte() < 32 ? CRefPtr<CPolygon>(a->Clone()) : Operand(in);
  kora::CBooleanOperate2D op;
  const CRefPtr<CPolygon> ra = op.Unite(a, nullptr), rb = op.Unite(b, nullptr);
  const CRefPtr<CPolygon> u = op.Unite(a, b), i = op.Intersect(a, b), d = op.Subtract(a, b);
  if (std::getenv("TOVA_FUZZ_DESCRIBE")) {
    Describe("A", a);
    Describe("B", b);
  }
  ExpectValid(ra, "A as read is not a valid region");
  ExpectValid(rb, "B as read is not a valid region");
  ExpectValid(u, "A union B is not a valid region");
  ExpectValid(i, "A intersect B is not a valid region");
  ExpectValid(d, "A less B is not a valid region");

  // The areas are checked on operands that the library itself calls valid:
  // how self-crossing and overlapping loops are read is the engine's
  // business, as long as what it returns is valid.
  if (!a->IsValid() || !b->IsValid()) return 0;
  // Snapping within the tolerance moves a boundary by at most about it.
  const double slack = 4 * kora::g_DistEpsilon * (Perimeter(ra) + Perimeter(rb)) + 1e-9;
  const double areaA = AreaOf(ra), areaB = AreaOf(rb);
  std::fprintf(stderr, "areas: A %.17g B %.17g union %.17g intersection %.17g A less B %.17g\n", areaA, areaB,
               AreaOf(u), AreaOf(i), AreaOf(d));
  if (std::fabs(AreaOf(u) + AreaOf(i) - areaA - areaB) > slack)
    fuzz::Fail("area(A union B) + area(A intersect B) != area(A) + area(B)");
  if (std::fabs(AreaOf(d) + AreaOf(i) - areaA) > slack) fuzz::Fail("area(A less B) + area(A intersect B) != area(A)");
  if (d && i) {
    const CRefPtr<CPolygon> both = op.Intersect(d, i);
    if (AreaOf(both) > slack) fuzz::Fail("A less B overlaps A intersect B");
  }
  return 0;
}
