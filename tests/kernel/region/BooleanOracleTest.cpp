// Booleans against Open CASCADE's planar face Booleans on generated cases.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "bench/support/OcctFaces.h"
#include "kernel/region/GeneratedPairs.h"
#include "kernel/region/ReferenceAreas.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/values/Pi.h"

namespace kora::test {
namespace {

// Area of an Open CASCADE result, or NaN when it fails.
double OracleArea(const std::function<BRepAlgoAPI_BooleanOperation*()>& make) {
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> op(make());
  if (!op->IsDone() || op->HasErrors()) return std::nan("");
  GProp_GProps props;
  BRepGProp::SurfaceProperties(op->Shape(), props);
  return props.Mass();
}

// Where Open CASCADE and the exact reference differ (it misplaces nearly
// flat arcs of huge radius), the reference decides, and the test says so.
double Decide(const char* what, int kind, int k, double occt, double exact, double tol) {
  if (std::isfinite(occt) && std::fabs(occt - exact) <= tol) return occt;
  std::printf("[ oracle ] kind %d pair %d %s: Open CASCADE gives %.12g, the exact computation %.12g; decided by it\n",
              kind, k, what, occt, exact);
  return exact;
}

TEST(BooleanOracle, AreasAgreeWithOpenCascadeOrTheExactReference) {
  CBooleanOperate2D op;
  int compared = 0;
  for (int kind = 0; kind < kPairKinds; ++kind)
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " pair " << k);
      const auto [a, b] = GeneratedPair(kind, k);
      const auto circles = Circles({a, b});
      const bool touching = kind == kTouchingVertex || kind == kNearTouchingTurned || kind == kNearlyCollinear;
      const TopoDS_Shape fa = bench::XYFaceCompound(*a), fb = bench::XYFaceCompound(*b);
      const ReferenceAreas exact = ReferenceBooleanAreas(*a, *b);
      // Features the tolerance apart close or stay open in either engine.
      // Points on arcs of a huge radius are placed only to its rounding.
      const double relative = NearTolerance(kind) ? 1e-5 : kind == kFlatArcs ? 1e-7 : 1e-9;
      const double tol = relative * (1 + a->Area() + b->Area());
      // A part about the tolerance wide may be there or not.
      const auto expect = [&](const CPolygon* r, double want) {
        if (std::fabs(want) <= tol && (!r || std::fabs(r->Area()) <= tol)) return;
        ExpectRegion(r, want, circles, touching, std::max(relative, tol / std::fabs(want)));
      };
      const double fuse = Decide("union", kind, k, OracleArea([&] { return new BRepAlgoAPI_Fuse(fa, fb); }),
                                 exact.unite, tol);
      const double common = Decide("intersection", kind, k,
                                   OracleArea([&] { return new BRepAlgoAPI_Common(fa, fb); }), exact.intersect, tol);
      const double cut = Decide("difference", kind, k, OracleArea([&] { return new BRepAlgoAPI_Cut(fa, fb); }),
                                exact.subtract, tol);
      expect(CRefPtr<CPolygon>(op.Unite(a, b)), fuse);
      expect(CRefPtr<CPolygon>(op.Intersect(a, b)), common);
      expect(CRefPtr<CPolygon>(op.Subtract(a, b)), cut);
      compared += 3;
    }
  EXPECT_EQ(compared, 3 * 8 * kPairKinds);
}

}  // namespace
}  // namespace kora::test
