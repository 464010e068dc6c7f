#include <cmath>
#include <random>

#include "kernel/region/RegionFixtures.h"
#include "kernel/topology/TopologyFixtures.h"
#include "kora/topology/Winding.h"
#include "kora/region/BooleanOperate2D.h"

namespace kora::test {
namespace {

// The region of a self-crossing loop (non-zero rule) measured on a grid of
// sample points, against the engine's reading of the same loop. Two faults
// lived here: a ray cast from an arc edge that bends round to cross the ray
// again, and a ray through a vertex that a rounding error put outside the
// box of the arc ending there. Either made every winding of the loop one off,
// losing its largest loop.
TEST(WindingClassify, SelfCrossingLoopsOfLinesAndArcsKeepTheirArea) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> cell(-1, 7), count(2, 4), type(0, 2);
  for (int k = 0; k < 100; ++k) {
    SCOPED_TRACE(k);
    CRefPtr<CLoop> loop(testing::RandomLoopOfLinesAndArcs(rng));
    // The same draws as the split test, so that both walk the same loops.
    for (int i = count(rng); i > 0; --i) cell(rng), cell(rng);
    type(rng);
    if (!loop) continue;
    const CRefPtr<CPolygon> raw = Region({loop.get()});
    const CRefPtr<CPolygon> region = CBooleanOperate2D().Unite(raw, nullptr);
    const CBox2d box = loop->Box();
    const int n = 80;
    const double dx = box.Width() / n, dy = (box.max.y - box.min.y) / n;
    int in = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (WindingNumber(*loop, {box.min.x + (i + 0.5) * dx, box.min.y + (j + 0.5) * dy}).number != 0) ++in;
    const double sampled = in * dx * dy;
    const double area = region ? region->Area() : 0;
    EXPECT_NEAR(area, sampled, 0.05 * (1 + sampled) + loop->Length() * std::max(dx, dy));
  }
}

}  // namespace
}  // namespace kora::test
