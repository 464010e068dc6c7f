/*
 * Times the kernel's curve intersection pair by pair, from bare segments up to lines and arcs held
 * as curve objects. Each benchmark first runs its workload in the library's timed loop, then takes
 * separate per-pair timings and puts them in counters beside the hit count. The line/arc and
 * arc/arc cases share one template, which runs the same pairs through the record list and through
 * the contact vector.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/predicates/CurveCrossing.h"
#include "support/SegmentPairs.h"

using namespace kora;

namespace {

using bench::FirstLines;
using bench::KernelIntersect;
using bench::NsPerPair;
using bench::PairLines;
using bench::RandomArcs;
using bench::SegmentPairs;
using bench::Tally;

// Segment/segment: ours (tolerance included, the point computed) against
// Boost.Geometry intersects and the plain orientation test, side by side.
void BM_SegmentIntersect(benchmark::State& state) {
  const size_t n = SegmentPairs().size();
  const Tally tally = bench::RunOverPairs(state, KernelIntersect);
  Tally exact;
  // One untimed pass fills the exact tally; the timings below use runs of their own.
  for (size_t i = 0; i < n; ++i) bench::PlainIntersect(i, exact);
  // These timings come after the state loop has ended, so they add nothing to the time the library
  // reports.
  const double ours = NsPerPair(KernelIntersect, n), plain = NsPerPair(bench::PlainIntersect, n);
  const double boost = NsPerPair(bench::BoostIntersects, n);
  state.counters["hits"] = tally.hits;
  state.counters["sum_xy"] = tally.sum;
  // Without a tolerance: the workload's reference figures.
  state.counters["plain_hits"] = exact.hits;
  state.counters["plain_sum_xy"] = exact.sum;
  state.counters["ours_ns"] = ours;
  state.counters["boost_ns"] = boost;
  state.counters["plain_ns"] = plain;
  // Above 1 the kernel is the slower side: 30 ns against 20 ns gives 1.5.
  state.counters["ours_per_boost"] = ours / boost;
  state.counters["ours_per_plain"] = ours / plain;
}
BENCHMARK(BM_SegmentIntersect)->Unit(benchmark::kMillisecond);

// The record list on kernel lines, against the segment routine alone: the
// cost of the lines' virtual calls and of allocating a record per hit.
void BM_LineLineRecords(benchmark::State& state) {
  constexpr size_t kCount = 100000;
  const std::vector<CLine2d> lines = PairLines(kCount);
  CCurvCurvIntersector x;
  const auto run = [&] {
    int hits = 0;
    for (size_t i = 0; i < kCount; ++i) {
      // The list starts null for each pair and is cleared before the next, so the measured time
      // includes releasing the records.
      CCurvCurvInt* list = nullptr;
      hits += x.Intersect(&lines[2 * i], &lines[2 * i + 1], &list);
      CCurvCurvIntersector::ClearCurvCurvInt(list);
    }
    return hits;
  };
  int hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = run());
  state.SetItemsProcessed(state.iterations() * kCount);
  const double best = bench::BestSeconds([&] { benchmark::DoNotOptimize(run()); }) * 1e9 / kCount;
  const double lean = NsPerPair(KernelIntersect, kCount);
  state.counters["hits"] = hits;
  state.counters["records_ns"] = best;
  state.counters["lean_ns"] = lean;
  state.counters["records_per_lean"] = best / lean;
}
BENCHMARK(BM_LineLineRecords)->Unit(benchmark::kMillisecond);

// Records (allocated per meeting, released at once) and the bare contacts
// into a reused vector, ns per pair.
template <class First, class Second>
void RunContacts(benchmark::State& state, const std::vector<First>& first, const std::vector<Second>& second) {
  std::vector<CCurveContact> contacts;
  CCurvCurvIntersector x;
  // Elements are paired by index; the shorter vector sets the count, which keeps both subscripts
  // in range.
  const size_t n = std::min(first.size(), second.size());
  const auto contactsRun = [&] {
    int hits = 0;
    for (size_t i = 0; i < n; ++i) {
      // Clearing keeps the vector's capacity, so once it has grown to the largest result, later
      // pairs need no allocation for it.
      contacts.clear();
      hits += FindCurveContacts(first[i], second[i], g_DistEpsilon, contacts);
    }
    return hits;
  };
  const auto recordsRun = [&] {
    int hits = 0;
    for (size_t i = 0; i < n; ++i) {
      CCurvCurvInt* list = nullptr;
      hits += x.Intersect(&first[i], &second[i], &list);
      CCurvCurvIntersector::ClearCurvCurvInt(list);
    }
    return hits;
  };
  int hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = recordsRun());
  state.SetItemsProcessed(state.iterations() * n);
  // Seconds for a whole pass become nanoseconds per pair: 0.002 s over 100000 pairs is 20 ns.
  const auto time = [n](const auto& f) { return bench::BestSeconds([&] { benchmark::DoNotOptimize(f()); }) * 1e9 / n; };
  state.counters["hits"] = hits;
  state.counters["records_ns"] = time(recordsRun);
  state.counters["contacts_ns"] = time(contactsRun);
}

void BM_LineArcIntersect(benchmark::State& state) {
  const std::vector<CLine2d> lines = FirstLines(100000);
  const std::vector<CArc2d> arcs = RandomArcs(100000, 5);
  RunContacts(state, lines, arcs);
}
BENCHMARK(BM_LineArcIntersect)->Unit(benchmark::kMillisecond);

void BM_ArcArcIntersect(benchmark::State& state) {
  // Both temporaries live until the call returns, so the references inside stay valid throughout.
  RunContacts(state, RandomArcs(100000, 5), RandomArcs(100000, 6));
}
BENCHMARK(BM_ArcArcIntersect)->Unit(benchmark::kMillisecond);

}  // namespace
