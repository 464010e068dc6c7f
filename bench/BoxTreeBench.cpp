// Box trees against the R-trees of Boost.Geometry and the STR tree of GEOS:
// 1e5 random boxes added one by one, then 1e5 window queries, all structures
// in the same run. Ratios are ours over the peer's (below 1: we are faster).
//
// The unit square or cube is scaled by 2^17 (a site of 131 m in millimetres,
// the library's unit), so that the 2D margin of 1.0 and the 3D tolerance of
// 1e-6 mean what they mean in use; a power of two keeps every comparison of
// the unit workload, so the peers' hit counts are the unit figures
// (6,134,888 in 2D, 152,601 in 3D). The 2D tree enlarges each window by its
// margin, so the peers are timed and counted on the enlarged windows too.
#include <benchmark/benchmark.h>
#include <geos_c.h>
#include <malloc.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "tova/BoxTree2d.h"
#include "tova/BoxTree3d.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using kora::CBox2d;
using kora::CBox3d;

constexpr int kBoxes = 100000;
constexpr int kPasses = 3;
constexpr double kScale = 131072.0;

struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  double uni() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

std::vector<CBox2d> boxes2(std::uint64_t seed) {
  SplitMix64 r{seed};
  std::vector<CBox2d> out;
  for (int i = 0; i < kBoxes; ++i) {
    const double x = r.uni(), y = r.uni(), w = 0.01 * r.uni(), h = 0.01 * r.uni();
    out.emplace_back(x * kScale, y * kScale, (x + w) * kScale, (y + h) * kScale);
  }
  return out;
}

std::vector<CBox2d> windows2(std::uint64_t seed) {
  SplitMix64 r{seed};
  std::vector<CBox2d> out;
  for (int i = 0; i < kBoxes; ++i) {
    const double x = r.uni(), y = r.uni();
    out.emplace_back(x * kScale, y * kScale, (x + 0.02) * kScale, (y + 0.02) * kScale);
  }
  return out;
}

std::vector<CBox3d> boxes3(std::uint64_t seed) {
  SplitMix64 r{seed};
  std::vector<CBox3d> out;
  for (int i = 0; i < kBoxes; ++i) {
    const double x = r.uni(), y = r.uni(), z = r.uni();
    const double w = 0.01 * r.uni(), h = 0.01 * r.uni(), d = 0.01 * r.uni();
    out.emplace_back(x * kScale, y * kScale, z * kScale, (x + w) * kScale, (y + h) * kScale, (z + d) * kScale);
  }
  return out;
}

std::vector<CBox3d> windows3(std::uint64_t seed) {
  SplitMix64 r{seed};
  std::vector<CBox3d> out;
  for (int i = 0; i < kBoxes; ++i) {
    const double x = r.uni(), y = r.uni(), z = r.uni();
    out.emplace_back(x * kScale, y * kScale, z * kScale, (x + 0.02) * kScale, (y + 0.02) * kScale,
                     (z + 0.02) * kScale);
  }
  return out;
}

std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Time on this thread's CPU clock: the machine is shared, and wall time
// would count the time other processes hold the core.
double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// What one structure measured: the median build, the mean query of the best
// of the query passes.
struct Figures {
  double buildMs = 0;
  double queryNs = 0;
  double bytesPerBox = 0;
  long long hits = 0;
};

// Builds kPasses times (the last one is kept, its heap growth counted), then
// runs every window once per pass.
template <class Index, class Build, class Query>
Figures measure(std::unique_ptr<Index>& kept, Build build, Query query, int windows) {
  Figures f;
  std::vector<double> times;
  for (int pass = 0; pass < kPasses; ++pass) {
    kept.reset();
    const std::size_t heapBefore = heapInUse();
    const double start = cpuSeconds();
    kept = build();
    times.push_back(cpuSeconds() - start);
    f.bytesPerBox = static_cast<double>(heapInUse() - heapBefore) / kBoxes;
  }
  std::sort(times.begin(), times.end());
  f.buildMs = times[kPasses / 2] * 1e3;
  double best = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    const double start = cpuSeconds();
    f.hits = query(*kept);
    const double time = cpuSeconds() - start;
    if (pass == 0 || time < best) best = time;
  }
  f.queryNs = best * 1e9 / windows;
  return f;
}

void report(benchmark::State& state, const char* name, const Figures& f) {
  const std::string n(name);
  state.counters[n + "_build_ms"] = f.buildMs;
  state.counters[n + "_query_ns"] = f.queryNs;
  state.counters[n + "_bytes_per_box"] = f.bytesPerBox;
  state.counters[n + "_hits"] = static_cast<double>(f.hits);
}

template <class Tree, class Box, class Ask>
long long queryTree(const Tree& tree, const std::vector<Box>& windows, Ask ask) {
  std::vector<void*> found;
  long long hits = 0;
  for (const Box& w : windows) {
    found.clear();
    ask(tree, w, found);
    hits += static_cast<long long>(found.size());
  }
  return hits;
}

template <class Tree, class Box>
std::unique_ptr<Tree> buildTree(const std::vector<Box>& boxes) {
  auto tree = std::make_unique<Tree>();
  for (const Box& b : boxes) tree->add(b, const_cast<Box*>(&b));
  return tree;
}

// Boost.Geometry R-trees over the same boxes; values carry the box number.
template <int D>
struct Boost {
  using Point = bg::model::point<double, D, bg::cs::cartesian>;
  using Box = bg::model::box<Point>;
  using Value = std::pair<Box, std::uint32_t>;

  static Box convert(const CBox2d& b) { return Box(Point(b.min.x, b.min.y), Point(b.max.x, b.max.y)); }
  static Box convert(const CBox3d& b) {
    return Box(Point(b.min.x, b.min.y, b.min.z), Point(b.max.x, b.max.y, b.max.z));
  }

  template <class Ours>
  static std::vector<Value> values(const std::vector<Ours>& boxes) {
    std::vector<Value> out;
    for (std::size_t i = 0; i < boxes.size(); ++i) out.emplace_back(convert(boxes[i]), static_cast<std::uint32_t>(i));
    return out;
  }

  template <class Tree>
  static std::unique_ptr<Tree> insertOneByOne(const std::vector<Value>& values) {
    auto tree = std::make_unique<Tree>();
    for (const Value& v : values) tree->insert(v);
    return tree;
  }

  template <class Tree>
  static long long query(const Tree& tree, const std::vector<Box>& windows) {
    std::vector<Value> found;
    long long hits = 0;
    for (const Box& w : windows) {
      found.clear();
      tree.query(bgi::intersects(w), std::back_inserter(found));
      hits += static_cast<long long>(found.size());
    }
    return hits;
  }
};

using Quadratic2 = bgi::rtree<Boost<2>::Value, bgi::quadratic<16>>;
using RStar2 = bgi::rtree<Boost<2>::Value, bgi::rstar<16>>;
using Quadratic3 = bgi::rtree<Boost<3>::Value, bgi::quadratic<16>>;
using RStar3 = bgi::rtree<Boost<3>::Value, bgi::rstar<16>>;

// The GEOS STR tree through its C interface; it is built by the first query.
struct Geos {
  GEOSContextHandle_t context = GEOS_init_r();
  std::vector<GEOSGeometry*> boxes, windows;

  Geos(const std::vector<CBox2d>& b, const std::vector<CBox2d>& w) {
    for (const CBox2d& x : b) boxes.push_back(rectangle(x));
    for (const CBox2d& x : w) windows.push_back(rectangle(x));
  }
  ~Geos() {
    for (GEOSGeometry* g : boxes) GEOSGeom_destroy_r(context, g);
    for (GEOSGeometry* g : windows) GEOSGeom_destroy_r(context, g);
    GEOS_finish_r(context);
  }
  GEOSGeometry* rectangle(const CBox2d& b) { return GEOSGeom_createRectangle_r(context, b.min.x, b.min.y, b.max.x, b.max.y); }

  struct Tree {
    GEOSContextHandle_t context;
    GEOSSTRtree* tree;
    ~Tree() { GEOSSTRtree_destroy_r(context, tree); }
  };
  static void count(void*, void* hits) { ++*static_cast<long long*>(hits); }

  std::unique_ptr<Tree> build() {
    std::unique_ptr<Tree> t(new Tree{context, GEOSSTRtree_create_r(context, 10)});
    for (std::size_t i = 0; i < boxes.size(); ++i)
      GEOSSTRtree_insert_r(context, t->tree, boxes[i], reinterpret_cast<void*>(i + 1));
    long long ignored = 0;
    GEOSSTRtree_query_r(context, t->tree, windows[0], count, &ignored);
    return t;
  }
  long long query(const Tree& t) {
    long long hits = 0;
    for (GEOSGeometry* w : windows) GEOSSTRtree_query_r(context, t.tree, w, count, &hits);
    return hits;
  }
};

void BM_BoxTree2d(benchmark::State& state) {
  const std::vector<CBox2d> boxes = boxes2(5);
  const std::vector<CBox2d> windows = windows2(6);
  std::vector<CBox2d> enlarged = windows;
  for (CBox2d& w : enlarged) w.Inflate(1.0);
  const auto values = Boost<2>::values(boxes);
  std::vector<Boost<2>::Box> plainWindows, boostEnlarged;
  for (const CBox2d& w : windows) plainWindows.push_back(Boost<2>::convert(w));
  for (const CBox2d& w : enlarged) boostEnlarged.push_back(Boost<2>::convert(w));
  Geos geos(boxes, enlarged);

  const auto ask = [](const GBoxTree2d& t, const CBox2d& w, std::vector<void*>& out) { t.getIntersectantData(w, out); };
  for (auto _ : state) {
    std::unique_ptr<GBoxTree2d> tree;
    const Figures ours = measure(tree, [&] { return buildTree<GBoxTree2d>(boxes); },
                                 [&](const GBoxTree2d& t) { return queryTree(t, windows, ask); }, kBoxes);
    std::unique_ptr<GBoxTree2d> balanced;
    const Figures rebalanced = measure(balanced,
                                       [&] {
                                         auto copy = std::make_unique<GBoxTree2d>(*tree);
                                         const double start = cpuSeconds();
                                         copy->balanceReBuild();
                                         state.counters["tova_balance_ms"] = (cpuSeconds() - start) * 1e3;
                                         return copy;
                                       },
                                       [&](const GBoxTree2d& t) { return queryTree(t, windows, ask); }, kBoxes);
    std::unique_ptr<Quadratic2> q;
    const Figures quadratic = measure(q, [&] { return Boost<2>::insertOneByOne<Quadratic2>(values); },
                                      [&](const Quadratic2& t) { return Boost<2>::query(t, boostEnlarged); }, kBoxes);
    std::unique_ptr<RStar2> r;
    const Figures rstar = measure(r, [&] { return Boost<2>::insertOneByOne<RStar2>(values); },
                                  [&](const RStar2& t) { return Boost<2>::query(t, boostEnlarged); }, kBoxes);
    std::unique_ptr<RStar2> p;
    const Figures packed = measure(p, [&] { return std::make_unique<RStar2>(values.begin(), values.end()); },
                                   [&](const RStar2& t) { return Boost<2>::query(t, boostEnlarged); }, kBoxes);
    std::unique_ptr<Geos::Tree> g;
    const Figures strtree = measure(g, [&] { return geos.build(); }, [&](const Geos::Tree& t) { return geos.query(t); },
                                    kBoxes);

    report(state, "tova", ours);
    state.counters["tova_balanced_query_ns"] = rebalanced.queryNs;
    state.counters["tova_balanced_hits"] = static_cast<double>(rebalanced.hits);
    report(state, "quadratic", quadratic);
    report(state, "rstar", rstar);
    report(state, "packed", packed);
    report(state, "geos", strtree);
    state.counters["peer_hits_unenlarged"] = static_cast<double>(Boost<2>::query(*p, plainWindows));
    state.counters["build_vs_quadratic"] = ours.buildMs / quadratic.buildMs;
    state.counters["build_vs_geos"] = ours.buildMs / strtree.buildMs;
    state.counters["query_vs_rstar"] = ours.queryNs / rstar.queryNs;
    state.counters["query_vs_geos"] = ours.queryNs / strtree.queryNs;
    state.counters["balanced_query_vs_packed"] = rebalanced.queryNs / packed.queryNs;
    state.counters["balanced_query_vs_geos"] = rebalanced.queryNs / strtree.queryNs;
  }
}
BENCHMARK(BM_BoxTree2d)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BoxTree3d(benchmark::State& state) {
  const std::vector<CBox3d> boxes = boxes3(7);
  const std::vector<CBox3d> windows = windows3(8);
  const auto values = Boost<3>::values(boxes);
  std::vector<Boost<3>::Box> boostWindows;
  for (const CBox3d& w : windows) boostWindows.push_back(Boost<3>::convert(w));

  const auto ask = [](const GBoxTree3d& t, const CBox3d& w, std::vector<void*>& out) {
    t.getIntersectantData(w, true, out);
  };
  for (auto _ : state) {
    std::unique_ptr<GBoxTree3d> tree;
    const Figures ours = measure(tree, [&] { return buildTree<GBoxTree3d>(boxes); },
                                 [&](const GBoxTree3d& t) { return queryTree(t, windows, ask); }, kBoxes);
    std::unique_ptr<GBoxTree3d> balanced;
    const Figures rebalanced = measure(balanced,
                                       [&] {
                                         auto copy = std::make_unique<GBoxTree3d>(*tree);
                                         const double start = cpuSeconds();
                                         copy->balanceReBuild();
                                         state.counters["tova_balance_ms"] = (cpuSeconds() - start) * 1e3;
                                         return copy;
                                       },
                                       [&](const GBoxTree3d& t) { return queryTree(t, windows, ask); }, kBoxes);
    std::unique_ptr<Quadratic3> q;
    const Figures quadratic = measure(q, [&] { return Boost<3>::insertOneByOne<Quadratic3>(values); },
                                      [&](const Quadratic3& t) { return Boost<3>::query(t, boostWindows); }, kBoxes);
    std::unique_ptr<RStar3> r;
    const Figures rstar = measure(r, [&] { return Boost<3>::insertOneByOne<RStar3>(values); },
                                  [&](const RStar3& t) { return Boost<3>::query(t, boostWindows); }, kBoxes);
    std::unique_ptr<RStar3> p;
    const Figures packed = measure(p, [&] { return std::make_unique<RStar3>(values.begin(), values.end()); },
                                   [&](const RStar3& t) { return Boost<3>::query(t, boostWindows); }, kBoxes);

    report(state, "tova", ours);
    state.counters["tova_balanced_query_ns"] = rebalanced.queryNs;
    state.counters["tova_balanced_hits"] = static_cast<double>(rebalanced.hits);
    report(state, "quadratic", quadratic);
    report(state, "rstar", rstar);
    report(state, "packed", packed);
    state.counters["build_vs_quadratic"] = ours.buildMs / quadratic.buildMs;
    state.counters["query_vs_rstar"] = ours.queryNs / rstar.queryNs;
    state.counters["balanced_query_vs_packed"] = rebalanced.queryNs / packed.queryNs;
  }
}
BENCHMARK(BM_BoxTree3d)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
