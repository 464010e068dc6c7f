#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QVariantMap>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/body/CuboidBody.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/body/MeshParameter.h"
#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "platform/db/Database.h"
#include "support/Measure.h"
#include "support/WallOutline.h"
#include "tova/DisplayData.h"
#include "tova/TovaMeshParamManager.h"

using namespace kora;

namespace {

// A manager at its first level, 4, read from a project whose "Default" row
// for that level serves plans and bodies.
class DefaultLevel {
 public:
  DefaultLevel() {
    m_db = CDatabase::Open(m_dir.filePath(QStringLiteral("bench.db")), CDatabase::OpenOrCreate);
    CDBTable* table = m_db ? m_db->CreateTable(QStringLiteral("MeshParams"),
                                               {"ElementTypeIDs", "MeshLevel", "UseIn2DMesh", "UseIn3DMesh",
                                                "MinPieceCount", "LBR_8P", "LBR_16P", "LBR_32P"})
                           : nullptr;
    if (!table || !table->AddRecord({{"ElementTypeIDs", "Default"}, {"MeshLevel", 4}, {"UseIn2DMesh", 1},
                                     {"UseIn3DMesh", 1}, {"MinPieceCount", 16}, {"LBR_8P", 50},
                                     {"LBR_16P", 800}, {"LBR_32P", 12800}}))
      throw std::runtime_error("no project database for the benchmark");
    TovaMeshParamManager::initialize(m_db.get());
  }
  ~DefaultLevel() { TovaMeshParamManager::finalize(); }

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<CDatabase> m_db;
};

struct Element {
  CRefPtr<CPolygon> plan;
  CRefPtr<CBody> body;
};

Element ExtrudedWall() {
  Element e;
  e.plan = bench::WallPolygon(bench::WallOutline({0, 0}, 0));
  e.body = GBodyBuilder(true, true).ExtrudeBody(CCoord3d(), e.plan, {0, 0, 1}, 3000, nullptr);
  return e;
}

Element SphereShell() {
  const GBodyBuilder builder(true, true);
  const CRefPtr<CBody> outer = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 5000);
  const CRefPtr<CBody> inner = builder.SphereBody({0, 0, 0}, {0, 0, 1}, 4760);
  Element e;
  e.body = CBooleanOperate(true, true, false, true).Subtract(outer, inner, nullptr);
  return e;
}

// The kernel's work for a buffer of all four sections, indexed: the same
// tolerances, levels and calls, nothing packed. Returns the bytes an
// untagged buffer of that data takes.
std::size_t KernelOnly(const Element& e) {
  CMeshParameter param(50, kPi / 9, CMeshParameter::kAbsolute);
  std::vector<CVec3f> outline, fill, lines, points, normals;
  std::vector<unsigned> outlineIndices, fillIndices, lineIndices, indices;
  const CBox3d box = e.body->Box();
  if (e.plan) {
    TovaMeshParamManager::getMeshParameter(param, e.plan.get(), -1);
    param.PolygonToLines(e.plan, box.max.z + 1, outline, outlineIndices);
    param.PolygonToMesh(e.plan, box.min.z - 1, fill, fillIndices);
  }
  TovaMeshParamManager::getMeshParameter(param, e.body.get(), -1);
  param.GetLines(e.body, 0, 0, lines, lineIndices);
  param.GetMesh(e.body, 0, points, normals, indices);
  std::size_t bytes = 4 + 12 * normals.size();
  const std::pair<const std::vector<CVec3f>*, const std::vector<unsigned>*> sections[] = {
      {&outline, &outlineIndices}, {&fill, &fillIndices}, {&lines, &lineIndices}, {&points, &indices}};
  for (const auto& [p, i] : sections)
    if (!p->empty()) bytes += 8 + 12 * p->size() + 4 * i->size();
  return bytes;
}

int BufferBytes(const Element& e, bool tagged) {
  int size = 0;
  const std::unique_ptr<char[]> buffer(
      innerCreateDisplayDataBuffer(size, e.plan, e.body, nullptr, nullptr, nullptr, nullptr, -1, 15, 0, false,
                                   tagged, nullptr));
  return buffer ? size : -1;
}

// The buffer against the kernel's meshing alone, in alternating order, each
// the best of three per iteration. Packing is what the buffer adds: the
// input checks, the silhouettes, the compression and the copy.
void BM_DisplayBuffer(benchmark::State& state) {
  const DefaultLevel level;
  const Element element = state.range(0) == 0 ? ExtrudedWall() : SphereShell();
  if (!element.body) {
    state.SkipWithError("workload not built");
    return;
  }
  // The untagged buffer holds exactly the kernel's data; tagging adds four
  // words at most and compression only takes away.
  const std::size_t kernelBytes = KernelOnly(element);
  const int tagged = BufferBytes(element, true);
  if (BufferBytes(element, false) != static_cast<int>(kernelBytes) || tagged <= 0 ||
      tagged > static_cast<int>(kernelBytes) + 16) {
    state.SkipWithError("buffer disagrees with the kernel's data");
    return;
  }
  double kernelTotal = 0, bufferTotal = 0;
  bool kernelFirst = true;
  for (auto _ : state) {
    std::size_t kernelResult = 0;
    int bufferResult = 0;
    const auto kernel = [&] { kernelResult = KernelOnly(element); };
    const auto buffer = [&] { bufferResult = BufferBytes(element, true); };
    if (kernelFirst) {
      kernelTotal += bench::BestSeconds(kernel);
      bufferTotal += bench::BestSeconds(buffer);
    } else {
      bufferTotal += bench::BestSeconds(buffer);
      kernelTotal += bench::BestSeconds(kernel);
    }
    kernelFirst = !kernelFirst;
    if (kernelResult != kernelBytes || bufferResult != tagged) {
      state.SkipWithError("results changed between runs");
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["meshing_ms"] = 1e3 * kernelTotal / n;
  state.counters["buffer_ms"] = 1e3 * bufferTotal / n;
  state.counters["packing_pct"] = 100 * (bufferTotal - kernelTotal) / kernelTotal;
  state.counters["bytes"] = tagged;
}
BENCHMARK(BM_DisplayBuffer)->Arg(0)->Arg(1)->ArgName("wall0_shell1")->Iterations(4)->Unit(benchmark::kMillisecond);

// Element i of the scale workload: a plan and a box, every tenth a cylinder.
Element SmallElement(int i) {
  const double x = 50.0 * (i % 100), y = 50.0 * (i / 100), size = 10.0 + i % 13;
  Element e;
  e.plan = new CPolygon();
  CLoop* loop = e.plan->NewLoop();
  if (i % 10 == 0) {
    loop->AddCurve(new CArc2d({x, y}, size, 0, 2 * kPi, 1));
    e.body = new CExtrudedBody(CCoord3d(), 30, e.plan, true);
  } else {
    const std::vector<CVec2d> corners = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    for (int k = 0; k < 4; ++k) loop->AddCurve(new CLine2d(corners[k], corners[(k + 1) % 4]));
    e.body = new CCuboidBody(CBox3d(x, y, 0, x + size, y + size, 30));
  }
  return e;
}

// Runs draw over each part on a thread of its own; the total of its results.
template <class Draw>
long long InParts(const std::vector<std::vector<Element>>& parts, const Draw& draw) {
  std::vector<long long> totals(parts.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < parts.size(); ++t)
    threads.emplace_back([&parts, &totals, &draw, t] {
      for (const Element& e : parts[t]) totals[t] += draw(e);
    });
  for (std::thread& thread : threads) thread.join();
  long long total = 0;
  for (long long b : totals) total += b;
  return total;
}

// 10,000 elements drawn on one thread and on N, each thread with elements
// of its own, the manager only read meanwhile: the buffers and, as the peer,
// the kernel's meshing of the same elements alone. Speed-up is the one-thread
// time over the N-thread time; per_thread is that over N.
void BM_DisplayThreads(benchmark::State& state) {
  constexpr int kElements = 10000;
  const int threads = static_cast<int>(state.range(0));
  const DefaultLevel level;
  std::vector<std::vector<Element>> one(1), many(threads);
  for (int i = 0; i < kElements; ++i) {
    one[0].push_back(SmallElement(i));
    many[i % threads].push_back(SmallElement(i));
  }
  const auto buffer = [](const Element& e) { return static_cast<long long>(BufferBytes(e, true)); };
  const auto kernel = [](const Element& e) { return static_cast<long long>(KernelOnly(e)); };
  const long long bufferBytes = InParts(one, buffer), kernelBytes = InParts(one, kernel);
  double times[4] = {0, 0, 0, 0};
  for (auto _ : state) {
    long long results[4] = {0, 0, 0, 0};
    times[0] += bench::BestSeconds([&] { results[0] = InParts(one, buffer); }, 1);
    times[1] += bench::BestSeconds([&] { results[1] = InParts(many, buffer); }, 1);
    times[2] += bench::BestSeconds([&] { results[2] = InParts(one, kernel); }, 1);
    times[3] += bench::BestSeconds([&] { results[3] = InParts(many, kernel); }, 1);
    if (results[0] != bufferBytes || results[1] != bufferBytes || results[2] != kernelBytes ||
        results[3] != kernelBytes) {
      state.SkipWithError("threads drew other data");
      return;
    }
  }
  state.counters["one_thread_ms"] = 1e3 * times[0] / static_cast<double>(state.iterations());
  state.counters["speedup"] = times[0] / times[1];
  state.counters["per_thread"] = times[0] / times[1] / threads;
  state.counters["kernel_speedup"] = times[2] / times[3];
  state.counters["ratio"] = (times[0] / times[1]) / (times[2] / times[3]);
}
BENCHMARK(BM_DisplayThreads)
    ->Apply([](benchmark::internal::Benchmark* b) {
      const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
      for (int n : {2, 4, 8})
        if (n < cores) b->Arg(n);
      b->Arg(cores);
    })
    ->ArgName("threads")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
