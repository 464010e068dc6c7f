#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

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

// The usual pair of figures and their ratio, ours over the peer's (below 1: we are faster).
inline void ReportPeerRatio(benchmark::State& state, double oursNs, double peerNs) {
  state.counters["ours_ns"] = oursNs;
  state.counters["peer_ns"] = peerNs;
  state.counters["ratio"] = oursNs / peerNs;
}

}  // namespace bench
