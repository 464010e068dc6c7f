// Box trees against the R-trees of Boost.Geometry and the STR tree of GEOS:
// 1e5 random boxes added one by one, then 1e5 window queries, all structures
// in the same run, their queries taking turns run by run of windows (see
// measureQueries). Ratios are ours over the peer's (below 1: we are faster).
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
#include <array>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/BoxWorkloads.h"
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

// Builds kPasses times (the last one is kept, its heap growth counted).
template <class Index, class Build>
Figures measureBuild(std::unique_ptr<Index>& kept, Build build) {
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
  return f;
}

// Windows first .. last - 1 of a run.
struct WindowRange {
  std::size_t first, last;
};

template <class Box>
WindowRange allOf(const std::vector<Box>& windows) {
  return WindowRange{0, windows.size()};
}

// One structure's pass over a range of the windows, returning the hits.
struct QueryPass {
  Figures* figures;
  std::function<long long(WindowRange)> run;
};

// The windows go in kQueryChunks runs; each run is asked of every structure
// in turn, kPasses times over, and each structure keeps its best time of
// each run. A change of the machine's load thus falls on every structure
// alike, within a run of a few milliseconds.
constexpr int kQueryChunks = 20;

void measureQueries(const std::vector<QueryPass>& sides, int windows) {
  std::vector<double> total(sides.size(), 0.0);
  for (int chunk = 0; chunk < kQueryChunks; ++chunk) {
    const WindowRange range{static_cast<std::size_t>(windows) * chunk / kQueryChunks,
                            static_cast<std::size_t>(windows) * (chunk + 1) / kQueryChunks};
    std::vector<double> best(sides.size(), 0.0);
    for (int pass = 0; pass < kPasses; ++pass)
      for (std::size_t i = 0; i < sides.size(); ++i) {
        const double start = cpuSeconds();
        const long long hits = sides[i].run(range);
        const double time = cpuSeconds() - start;
        if (pass == 0) {
          best[i] = time;
          sides[i].figures->hits += hits;
        }
        best[i] = std::min(best[i], time);
      }
    for (std::size_t i = 0; i < sides.size(); ++i) total[i] += best[i];
  }
  for (std::size_t i = 0; i < sides.size(); ++i) sides[i].figures->queryNs = total[i] * 1e9 / windows;
}

void report(benchmark::State& state, const char* name, const Figures& f) {
  const std::string n(name);
  state.counters[n + "_build_ms"] = f.buildMs;
  state.counters[n + "_query_ns"] = f.queryNs;
  state.counters[n + "_bytes_per_box"] = f.bytesPerBox;
  state.counters[n + "_hits"] = static_cast<double>(f.hits);
}

template <class Tree, class Box, class Ask>
long long queryTree(const Tree& tree, const std::vector<Box>& windows, Ask ask, WindowRange range) {
  std::vector<void*> found;
  long long hits = 0;
  for (std::size_t i = range.first; i < range.last; ++i) {
    found.clear();
    ask(tree, windows[i], found);
    hits += static_cast<long long>(found.size());
  }
  return hits;
}

// Adds every box, then asks one window: our trees make their search tree at
// the first query after changes, and that belongs to the build (as the GEOS
// tree's first query does below).
template <class Tree, class Box, class Ask>
std::unique_ptr<Tree> buildTree(const std::vector<Box>& boxes, const Ask& ask) {
  auto tree = std::make_unique<Tree>();
  for (const Box& b : boxes) tree->add(b, const_cast<Box*>(&b));
  std::vector<void*> found;
  ask(*tree, boxes.front(), found);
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
  static long long query(const Tree& tree, const std::vector<Box>& windows, WindowRange range) {
    std::vector<Value> found;
    long long hits = 0;
    for (std::size_t i = range.first; i < range.last; ++i) {
      found.clear();
      tree.query(bgi::intersects(windows[i]), std::back_inserter(found));
      hits += static_cast<long long>(found.size());
    }
    return hits;
  }
};

template <int D>
using QuadraticTree = bgi::rtree<typename Boost<D>::Value, bgi::quadratic<16>>;
template <int D>
using RStarTree = bgi::rtree<typename Boost<D>::Value, bgi::rstar<16>>;

// Our tree (added one by one, then a rebalanced copy) and the Boost.Geometry
// R-trees on the same boxes, built in this order, with their query passes
// for measureQueries (the caller may add its own).
template <int D, class Tree>
struct TreeFigures {
  Figures ours, rebalanced, quadratic, rstar, packed;
  std::unique_ptr<Tree> tree, balanced;
  std::unique_ptr<QuadraticTree<D>> quadraticTree;
  std::unique_ptr<RStarTree<D>> rstarTree, packedTree;
  std::vector<QueryPass> passes;
};

// The trees live on the heap: their passes refer to them.
template <int D, class Tree, class Box, class Ask>
std::unique_ptr<TreeFigures<D, Tree>> measureTrees(benchmark::State& state, const std::vector<Box>& boxes, const std::vector<Box>& windows,
                            const Ask& ask, const std::vector<typename Boost<D>::Value>& values,
                            const std::vector<typename Boost<D>::Box>& boostWindows) {
  using Quadratic = QuadraticTree<D>;
  using RStar = RStarTree<D>;
  auto figures = std::make_unique<TreeFigures<D, Tree>>();
  TreeFigures<D, Tree>& f = *figures;
  f.ours = measureBuild(f.tree, [&] { return buildTree<Tree>(boxes, ask); });
  f.rebalanced = measureBuild(f.balanced, [&] {
    auto copy = std::make_unique<Tree>(*f.tree);
    const double start = cpuSeconds();
    copy->balanceReBuild();
    state.counters["tova_balance_ms"] = (cpuSeconds() - start) * 1e3;
    return copy;
  });
  f.quadratic = measureBuild(f.quadraticTree, [&] { return Boost<D>::template insertOneByOne<Quadratic>(values); });
  f.rstar = measureBuild(f.rstarTree, [&] { return Boost<D>::template insertOneByOne<RStar>(values); });
  f.packed = measureBuild(f.packedTree, [&] { return std::make_unique<RStar>(values.begin(), values.end()); });
  f.passes = {
      {&f.ours, [&](WindowRange w) { return queryTree(*f.tree, windows, ask, w); }},
      {&f.rebalanced, [&](WindowRange w) { return queryTree(*f.balanced, windows, ask, w); }},
      {&f.quadratic, [&](WindowRange w) { return Boost<D>::query(*f.quadraticTree, boostWindows, w); }},
      {&f.rstar, [&](WindowRange w) { return Boost<D>::query(*f.rstarTree, boostWindows, w); }},
      {&f.packed, [&](WindowRange w) { return Boost<D>::query(*f.packedTree, boostWindows, w); }},
  };
  return figures;
}

template <int D, class Tree>
void reportTrees(benchmark::State& state, const TreeFigures<D, Tree>& f) {
  for (const Figures* peer : {&f.rebalanced, &f.quadratic, &f.rstar, &f.packed})
    if (peer->hits != f.ours.hits) state.SkipWithError("the trees disagree on the hits");
  report(state, "tova", f.ours);
  state.counters["tova_balanced_query_ns"] = f.rebalanced.queryNs;
  state.counters["tova_balanced_hits"] = static_cast<double>(f.rebalanced.hits);
  state.counters["tova_balanced_bytes_per_box"] = f.rebalanced.bytesPerBox;
  report(state, "quadratic", f.quadratic);
  report(state, "rstar", f.rstar);
  report(state, "packed", f.packed);
  state.counters["build_vs_quadratic"] = f.ours.buildMs / f.quadratic.buildMs;
  state.counters["query_vs_rstar"] = f.ours.queryNs / f.rstar.queryNs;
  state.counters["balanced_query_vs_packed"] = f.rebalanced.queryNs / f.packed.queryNs;
}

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
  long long query(const Tree& t, WindowRange range) {
    long long hits = 0;
    for (std::size_t i = range.first; i < range.last; ++i) GEOSSTRtree_query_r(context, t.tree, windows[i], count, &hits);
    return hits;
  }
};

void BM_BoxTree2d(benchmark::State& state) {
  const std::vector<CBox2d> boxes = bench::RandomBoxes2(5, kBoxes, kScale);
  const std::vector<CBox2d> windows = bench::RandomWindows2(6, kBoxes, kScale);
  std::vector<CBox2d> enlarged = windows;
  for (CBox2d& w : enlarged) w.Inflate(1.0);
  const auto values = Boost<2>::values(boxes);
  std::vector<Boost<2>::Box> plainWindows, boostEnlarged;
  for (const CBox2d& w : windows) plainWindows.push_back(Boost<2>::convert(w));
  for (const CBox2d& w : enlarged) boostEnlarged.push_back(Boost<2>::convert(w));
  Geos geos(boxes, enlarged);

  const auto ask = [](const GBoxTree2d& t, const CBox2d& w, std::vector<void*>& out) { t.getIntersectantData(w, out); };
  for (auto _ : state) {
    const auto measured = measureTrees<2, GBoxTree2d>(state, boxes, windows, ask, values, boostEnlarged);
    const auto& trees = *measured;
    std::unique_ptr<Geos::Tree> g;
    Figures strtree = measureBuild(g, [&] { return geos.build(); });
    std::vector<QueryPass> passes = trees.passes;
    passes.push_back({&strtree, [&](WindowRange w) { return geos.query(*g, w); }});
    measureQueries(passes, kBoxes);

    reportTrees(state, trees);
    if (strtree.hits != trees.ours.hits) state.SkipWithError("GEOS disagrees on the hits");
    report(state, "geos", strtree);
    state.counters["peer_hits_unenlarged"] = static_cast<double>(Boost<2>::query(*trees.packedTree, plainWindows, allOf(plainWindows)));
    state.counters["build_vs_geos"] = trees.ours.buildMs / strtree.buildMs;
    state.counters["query_vs_geos"] = trees.ours.queryNs / strtree.queryNs;
    state.counters["balanced_query_vs_geos"] = trees.rebalanced.queryNs / strtree.queryNs;
  }
}
BENCHMARK(BM_BoxTree2d)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BoxTree3d(benchmark::State& state) {
  const std::vector<CBox3d> boxes = bench::RandomBoxes3(7, kBoxes, kScale);
  const std::vector<CBox3d> windows = bench::RandomWindows3(8, kBoxes, kScale);
  const auto values = Boost<3>::values(boxes);
  std::vector<Boost<3>::Box> boostWindows;
  for (const CBox3d& w : windows) boostWindows.push_back(Boost<3>::convert(w));

  const auto ask = [](const GBoxTree3d& t, const CBox3d& w, std::vector<void*>& out) {
    t.getIntersectantData(w, true, out);
  };
  for (auto _ : state) {
    const auto trees = measureTrees<3, GBoxTree3d>(state, boxes, windows, ask, values, boostWindows);
    measureQueries(trees->passes, kBoxes);
    reportTrees(state, *trees);
  }
}
BENCHMARK(BM_BoxTree3d)->Iterations(1)->Unit(benchmark::kMillisecond);

// An editor's pattern: a tree of 5e4 boxes, then 5e4 turns of adding one
// box and asking one window, in our tree and the Boost.Geometry R*-tree doing
// the same. Each pass starts both from a fresh tree (not timed) and times
// their turns (see timeTurns); the median of the passes is reported in
// microseconds per turn.
constexpr int kTurns = 50000;

// Turns go in runs of kTurnRun, ours and the R*-tree's taking turns run by
// run, so that a change of the machine's load falls on both alike.
constexpr int kTurnRun = 2000;

template <class Ours, class Peer>
void timeTurns(Ours& ours, Peer& peer, double& oursSeconds, double& peerSeconds) {
  oursSeconds = peerSeconds = 0;
  for (int first = 0; first < kTurns; first += kTurnRun) {
    const double begin = cpuSeconds();
    for (int i = first; i < first + kTurnRun; ++i) ours(i);
    const double middle = cpuSeconds();
    for (int i = first; i < first + kTurnRun; ++i) peer(i);
    oursSeconds += middle - begin;
    peerSeconds += cpuSeconds() - middle;
  }
}

double medianMicrosecondsPerTurn(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2] * 1e6 / kTurns;
}

template <int D, class Tree, class Box, class Ask>
void addAndQueryByTurns(benchmark::State& state, const std::vector<Box>& boxes, const std::vector<Box>& windows,
                        const std::vector<typename Boost<D>::Box>& boostWindows, const Ask& ask) {
  using RStar = RStarTree<D>;
  const auto values = Boost<D>::values(boxes);
  const std::vector<Box> first(boxes.begin(), boxes.begin() + kBoxes - kTurns);
  const std::vector<typename Boost<D>::Value> firstValues(values.begin(), values.begin() + kBoxes - kTurns);
  for (auto _ : state) {
    long long ours = 0, rstar = 0;
    std::vector<void*> found;
    std::vector<typename Boost<D>::Value> got;
    std::vector<double> oursSeconds, rstarSeconds;
    for (int pass = 0; pass < kPasses; ++pass) {
      std::unique_ptr<Tree> tree = buildTree<Tree>(first, ask);
      std::unique_ptr<RStar> peer = Boost<D>::template insertOneByOne<RStar>(firstValues);
      ours = rstar = 0;
      const auto ourTurn = [&](int i) {
        const Box& b = boxes[kBoxes - kTurns + i];
        tree->add(b, const_cast<Box*>(&b));
        found.clear();
        ask(*tree, windows[i], found);
        ours += static_cast<long long>(found.size());
      };
      const auto peerTurn = [&](int i) {
        peer->insert(values[kBoxes - kTurns + i]);
        got.clear();
        peer->query(bgi::intersects(boostWindows[i]), std::back_inserter(got));
        rstar += static_cast<long long>(got.size());
      };
      double oursTime = 0, peerTime = 0;
      timeTurns(ourTurn, peerTurn, oursTime, peerTime);
      oursSeconds.push_back(oursTime);
      rstarSeconds.push_back(peerTime);
    }
    const double oursUs = medianMicrosecondsPerTurn(oursSeconds);
    const double rstarUs = medianMicrosecondsPerTurn(rstarSeconds);
    if (ours != rstar) state.SkipWithError("the trees disagree on the hits");
    state.counters["tova_turn_us"] = oursUs;
    state.counters["rstar_turn_us"] = rstarUs;
    state.counters["turn_vs_rstar"] = oursUs / rstarUs;
    state.counters["hits"] = static_cast<double>(ours);
  }
}

void BM_BoxTree2dTurns(benchmark::State& state) {
  const std::vector<CBox2d> windows = bench::RandomWindows2(6, kTurns, kScale);
  std::vector<Boost<2>::Box> enlarged;
  for (CBox2d w : windows) {
    w.Inflate(1.0);
    enlarged.push_back(Boost<2>::convert(w));
  }
  addAndQueryByTurns<2, GBoxTree2d>(state, bench::RandomBoxes2(5, kBoxes, kScale), windows, enlarged,
                                    [](const GBoxTree2d& t, const CBox2d& w, std::vector<void*>& out) {
                                      t.getIntersectantData(w, out);
                                    });
}
BENCHMARK(BM_BoxTree2dTurns)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BoxTree3dTurns(benchmark::State& state) {
  const std::vector<CBox3d> windows = bench::RandomWindows3(8, kTurns, kScale);
  std::vector<Boost<3>::Box> boostWindows;
  for (const CBox3d& w : windows) boostWindows.push_back(Boost<3>::convert(w));
  addAndQueryByTurns<3, GBoxTree3d>(state, bench::RandomBoxes3(7, kBoxes, kScale), windows, boostWindows,
                                    [](const GBoxTree3d& t, const CBox3d& w, std::vector<void*>& out) {
                                      t.getIntersectantData(w, true, out);
                                    });
}
BENCHMARK(BM_BoxTree3dTurns)->Iterations(1)->Unit(benchmark::kMillisecond);

// 64,000 copies of one box against 64,000 scattered boxes, in our trees and
// the Boost.Geometry R*-tree: adding one by one, balanceReBuild, and windows
// over the first box (each meets all copies). The ratios are identical over
// scattered: a tree that stacked identical corners into a chain would be
// thousands of times slower on the copies.
constexpr int kCopies = 64000;
constexpr int kCopyWindows = 8;

template <int D, class Tree, class Box, class Ask>
void identicalAgainstScattered(benchmark::State& state, const std::vector<Box>& scattered, const Ask& ask) {
  const std::vector<Box> copies(kCopies, scattered.front());
  const std::vector<Box> windows(kCopyWindows, scattered.front());
  std::vector<typename Boost<D>::Box> boostWindows;
  for (const Box& w : windows) boostWindows.push_back(Boost<D>::convert(w));
  const auto side = [&](const std::vector<Box>& boxes, const char* name) {
    std::unique_ptr<Tree> tree, balanced;
    Figures added = measureBuild(tree, [&] { return buildTree<Tree>(boxes, ask); });
    Figures rebuilt = measureBuild(balanced, [&] {
      auto copy = std::make_unique<Tree>(*tree);
      copy->balanceReBuild();
      return copy;
    });
    using RStar = RStarTree<D>;
    std::unique_ptr<RStar> r;
    const auto values = Boost<D>::values(boxes);
    Figures rstar = measureBuild(r, [&] { return Boost<D>::template insertOneByOne<RStar>(values); });
    measureQueries({{&added, [&](WindowRange w) { return queryTree(*tree, windows, ask, w); }},
                    {&rebuilt, [&](WindowRange w) { return queryTree(*balanced, windows, ask, w); }},
                    {&rstar, [&](WindowRange w) { return Boost<D>::query(*r, boostWindows, w); }}},
                   kCopyWindows);
    if (added.hits != rebuilt.hits || added.hits != rstar.hits)
      state.SkipWithError("the trees disagree on the hits");
    const std::string n(name);
    state.counters[n + "_add_ms"] = added.buildMs;
    state.counters[n + "_rebuilt_ms"] = rebuilt.buildMs;
    state.counters[n + "_query_ns"] = rebuilt.queryNs;
    state.counters[n + "_rstar_add_ms"] = rstar.buildMs;
    state.counters[n + "_hits"] = static_cast<double>(added.hits);
    return std::array<double, 2>{added.buildMs, rebuilt.buildMs};
  };
  for (auto _ : state) {
    const auto same = side(copies, "identical");
    const auto spread = side(std::vector<Box>(scattered.begin(), scattered.begin() + kCopies), "scattered");
    state.counters["add_identical_vs_scattered"] = same[0] / spread[0];
    state.counters["rebuild_identical_vs_scattered"] = same[1] / spread[1];
  }
}

void BM_BoxTree2dIdentical(benchmark::State& state) {
  identicalAgainstScattered<2, GBoxTree2d>(state, bench::RandomBoxes2(5, kCopies, kScale),
                                           [](const GBoxTree2d& t, const CBox2d& w, std::vector<void*>& out) {
                                             t.getIntersectantData(w, out);
                                           });
}
BENCHMARK(BM_BoxTree2dIdentical)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BoxTree3dIdentical(benchmark::State& state) {
  identicalAgainstScattered<3, GBoxTree3d>(state, bench::RandomBoxes3(7, kCopies, kScale),
                                           [](const GBoxTree3d& t, const CBox3d& w, std::vector<void*>& out) {
                                             t.getIntersectantData(w, true, out);
                                           });
}
BENCHMARK(BM_BoxTree3dIdentical)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
