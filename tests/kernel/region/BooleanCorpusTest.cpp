#include <cmath>
#include <functional>

#include "kernel/region/RegionFixtures.h"
#include "kora/region/BooleanOperate2D.h"

namespace kora::test {
namespace {

// Area of a circular segment of chord half-width w and height h.
double Cap(double w, double h) {
  const double r = (w * w + h * h) / (2 * h);
  return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2 * r * h - h * h);
}

double Lens(double r, double d) { return 2 * r * r * std::acos(d / (2 * r)) - 0.5 * d * std::sqrt(4 * r * r - d * d); }

// A named case of the regression corpus: two operands and the areas of
// their union, intersection and a less b.
struct Case {
  const char* name;
  std::function<CRefPtr<CPolygon>()> a, b;
  double unite, intersect, subtract;
  int uniteLoops;  // loops of the union, or 0 not to check
  bool touching = false;  // some results touch themselves at a point
};

const Case kCases[] = {
    {"disjoint", [] { return Region({Rect(0, 0, 1, 1)}); }, [] { return Region({Rect(2, 0, 3, 1)}); }, 2, 0, 1, 2},
    {"overlapping squares", [] { return Region({Rect(0, 0, 2, 2)}); }, [] { return Region({Rect(1, 1, 3, 3)}); }, 7, 1,
     3, 1},
    {"shared edge", [] { return Region({Rect(0, 0, 1, 1)}); }, [] { return Region({Rect(1, 0, 2, 1)}); }, 2, 0, 1, 1},
    {"partly shared edge", [] { return Region({Rect(0, 0, 2, 1)}); }, [] { return Region({Rect(1, 1, 3, 2)}); }, 4, 0,
     2, 1},
    {"touching vertex", [] { return Region({Rect(0, 0, 1, 1)}); }, [] { return Region({Rect(1, 1, 2, 2)}); }, 2, 0, 1,
     2, true},
    {"one inside the other", [] { return Region({Rect(0, 0, 4, 4)}); }, [] { return Region({Rect(1, 1, 2, 2)}); }, 16,
     1, 15, 1},
    {"inside touching the boundary", [] { return Region({Rect(0, 0, 4, 4)}); },
     [] { return Region({Rect(0, 1, 2, 2)}); }, 16, 2, 14, 1},
    {"identical", [] { return Region({Rect(0, 0, 1, 1)}); }, [] { return Region({Rect(0, 0, 1, 1)}); }, 1, 1, 0, 1},
    {"island in a hole", [] { return Region({Rect(0, 0, 10, 10), Hole(Rect(2, 2, 8, 8))}); },
     [] { return Region({Rect(4, 4, 6, 6)}); }, 68, 0, 64, 3},
    {"keyhole across a hole", [] { return Region({Rect(0, 0, 4, 4), Hole(Rect(1, 1, 3, 3))}); },
     [] { return Region({Rect(2, 1.5, 5, 2.5)}); }, 14, 1, 11, 2},
    {"hole filled exactly", [] { return Region({Rect(0, 0, 3, 3), Hole(Rect(1, 1, 2, 2))}); },
     [] { return Region({Rect(1, 1, 2, 2)}); }, 9, 0, 8, 1},
    {"two outer loops", [] { return Region({Rect(0, 0, 1, 1), Rect(2, 0, 3, 1)}); },
     [] { return Region({Rect(0.5, 0.25, 2.5, 0.75)}); }, 2.5, 0.5, 1.5, 1},
    {"tangent circles", [] { return Region({Circle(0, 0, 1)}); }, [] { return Region({Circle(2, 0, 1)}); }, 2 * M_PI, 0,
     M_PI, 2, true},
    {"overlapping circles", [] { return Region({Circle(0, 0, 1)}); }, [] { return Region({Circle(1, 0, 1)}); },
     2 * M_PI - Lens(1, 1), Lens(1, 1), M_PI - Lens(1, 1), 1},
    {"circle inside touching", [] { return Region({Circle(0, 0, 2)}); }, [] { return Region({Circle(1, 0, 1)}); },
     4 * M_PI, M_PI, 3 * M_PI, 1, true},
    {"identical circles", [] { return Region({Circle(0, 0, 1)}); }, [] { return Region({Circle(0, 0, 1)}); }, M_PI,
     M_PI, 0, 1},
    {"square over half a circle", [] { return Region({Rect(0, -2, 2, 2)}); }, [] { return Region({Circle(0, 0, 1)}); },
     8 + M_PI / 2, M_PI / 2, 8 - M_PI / 2, 1},
    {"arc edge along a square", [] { return Region({Loop({{0, 0}, {2, 0}, {2, 2, 0.5}, {0, 2}})}); },
     [] { return Region({Rect(-1, 1, 1, 3)}); }, 0, 1 + Cap(1, 0.5) / 2, 0, 1},
};

class BooleanCorpus : public ::testing::TestWithParam<Case> {};

TEST_P(BooleanCorpus, AreasValidityAndExactArcs) {
  const Case& c = GetParam();
  const CRefPtr<CPolygon> a = c.a(), b = c.b();
  const auto circles = Circles({a, b});
  CBooleanOperate2D op;
  const double areaA = a->Area(), areaB = b->Area();
  const CRefPtr<CPolygon> u = op.Unite(a, b), i = op.Intersect(a, b), d = op.Subtract(a, b), e = op.Subtract(b, a);
  // A case may leave the union to the others: it follows from them.
  const double unite = c.unite ? c.unite : areaA + areaB - c.intersect;
  const double subtract = c.unite ? c.subtract : areaA - c.intersect;
  {
    SCOPED_TRACE("unite");
    ExpectRegion(u, unite, circles, c.touching);
  }
  {
    SCOPED_TRACE("intersect");
    ExpectRegion(i, c.intersect, circles, c.touching);
  }
  {
    SCOPED_TRACE("a less b");
    ExpectRegion(d, subtract, circles, c.touching);
  }
  {
    SCOPED_TRACE("b less a");
    ExpectRegion(e, unite - areaA, circles, c.touching);
  }
  if (u && c.uniteLoops) {
    EXPECT_EQ(u->LoopCount(), c.uniteLoops);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, BooleanCorpus, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace kora::test

namespace kora::test {
namespace {

// Hundreds of loops: the classification's rays go through strips of edges.
TEST(BooleanManyLoops, GridOfSquaresWithHoles) {
  CRefPtr<CPolygon> grid = new CPolygon;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      grid->AddLoop(Rect(2 * i, 2 * j, 2 * i + 1, 2 * j + 1));
      grid->AddLoop(Hole(Rect(2 * i + 0.25, 2 * j + 0.25, 2 * i + 0.75, 2 * j + 0.75)));
    }
  const CRefPtr<CPolygon> cover = Region({Rect(-1, -1, 19.5, 41)});
  CBooleanOperate2D op;
  const CRefPtr<CPolygon> u = op.Unite(grid, cover), i = op.Intersect(grid, cover), d = op.Subtract(grid, cover);
  ExpectRegion(u, 20.5 * 42 + 150, {});
  ExpectRegion(i, 150, {});
  ExpectRegion(d, 150, {});
  ASSERT_TRUE(u && i && d);
  EXPECT_EQ(u->LoopCount(), 1 + 200 + 200);
  EXPECT_EQ(d->LoopCount(), 400);
}

}  // namespace
}  // namespace kora::test
