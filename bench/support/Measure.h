#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Seconds of the best of a few runs of f: the machine's noise only ever adds.
template <class F>
double BestSeconds(const F& f, int rounds = 3) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Seconds of one run of f, the median of reps runs after warmups unmeasured
// ones: each side of a comparison is given the same counts.
template <class F>
double MedianSeconds(const F& f, int warmups, int reps) {
  for (int i = 0; i < warmups; ++i) f();
  std::vector<double> times;
  for (int i = 0; i < reps; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// The usual pair of figures and their ratio, ours over the peer's (below 1: we are faster).
inline void ReportPeerRatio(benchmark::State& state, double oursNs, double peerNs) {
  state.counters["ours_ns"] = oursNs;
  state.counters["peer_ns"] = peerNs;
  state.counters["ratio"] = oursNs / peerNs;
}

}  // namespace bench
