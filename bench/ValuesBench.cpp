#include <benchmark/benchmark.h>

#include "kora/values/Matrix4.h"

using namespace kora;

// Times one point transform by a fixed rotation and translation; each result feeds the next call,
// forming a dependent chain.
static void BM_Matrix4_TransformPoint(benchmark::State& state) {
  const CMatrix4d m = CMatrix4d::Rotation({0, 0, 1}, {1, 2, 0}, 0.3) * CMatrix4d::Translation({5, 6, 7});
  CVec3d p(1, 2, 3);
  for (auto _ : state) {
    p = m.TransformPoint(p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_Matrix4_TransformPoint);
