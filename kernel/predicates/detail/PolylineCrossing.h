#pragma once
#include <algorithm>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KORA_POLYLINE_SSE2 1
#endif

#include "kora/predicates/detail/EdgeTests.h"
#include "kora/values/Box2.h"

namespace kora {

// The crossing count of a closed polyline kept as coordinate arrays, in runs
// of kPolylineRun edges: a run whose box lies beside p (left of it, or off
// its height by more than tol) adds nothing, one wholly right of it adds what
// its end vertices say (its edges' crossings telescope), and only the runs
// whose box holds p look at their edges.
constexpr int kPolylineRun = 63;
// Values readable after a loop's last vertex: the band bits are taken four
// vertices at a time.
constexpr int kPolylinePadding = 3;

// edges + 1 vertices (the last repeating the first) followed by
// kPolylinePadding readable values, and the box of each run's vertices (run
// k: vertices kPolylineRun·k to kPolylineRun·(k + 1)).
struct CPolylineArrays {
  const double *xs, *ys;
  const CBox2d* runs;
  int edges;
};

// The vertices (bit j for vertex j, of count ≤ 64) below `below` and above
// `above`; bits from count on are undefined.
inline void BandBits(const double* ys, int count, double below, double above, std::uint64_t& low,
                     std::uint64_t& high) {
  std::uint64_t l = 0, h = 0;
#if KORA_POLYLINE_SSE2
  const __m128d b = _mm_set1_pd(below), a = _mm_set1_pd(above);
  for (int j = ((count + 3) & ~3) - 4; j >= 0; j -= 4) {
    const __m128d y0 = _mm_loadu_pd(ys + j), y1 = _mm_loadu_pd(ys + j + 2);
    l = l << 4 | static_cast<unsigned>(_mm_movemask_pd(_mm_cmplt_pd(y0, b)) | _mm_movemask_pd(_mm_cmplt_pd(y1, b)) << 2);
    h = h << 4 | static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(y0, a)) | _mm_movemask_pd(_mm_cmpgt_pd(y1, a)) << 2);
  }
#else
  for (int j = count - 1; j >= 0; --j) {
    l = l << 1 | static_cast<std::uint64_t>(ys[j] < below);
    h = h << 1 | static_cast<std::uint64_t>(ys[j] > above);
  }
#endif
  low = l;
  high = h;
}

// One run of at most kPolylineRun edges: the edges that come within the band
// [below, above] are picked from the band bits without a branch per edge,
// and no branch depends on x (within a box that holds p it would be a guess).
inline bool CrossRun(const double* xs, const double* ys, int edges, const CVec2d& p, double tol, double below,
                     double above, int& count) {
  std::uint64_t low, high;
  BandBits(ys, edges + 1, below, above, low, high);
  std::uint64_t near = ~((low & low >> 1) | (high & high >> 1)) & ((std::uint64_t(1) << edges) - 1);
  for (; near != 0; near &= near - 1) {
    const int i = __builtin_ctzll(near);
    if (CrossLineStep<false>({xs[i], ys[i]}, {xs[i + 1], ys[i + 1]}, p, tol, count)) return true;
  }
  return false;
}

// Adds the crossing count of the polyline to winding; true (winding
// untouched) when p lies within tol of it. The runs' box tests imply the
// per-edge tests of CrossLineStep, so the answers are the edges' own.
inline bool CrossPolyline(const CPolylineArrays& line, const CVec2d& p, double tol, int& winding) {
  const double *xs = line.xs, *ys = line.ys, below = p.y - tol, above = p.y + tol;
  int count = 0;
  // One run: its box is the loop's, which the caller has tested.
  if (line.edges <= kPolylineRun) {
    if (CrossRun(xs, ys, line.edges, p, tol, below, above, count)) return true;
    winding += count;
    return false;
  }
  for (int s = 0, k = 0; s < line.edges; s += kPolylineRun, ++k) {
    const int edges = std::min(kPolylineRun, line.edges - s);
    const CBox2d& box = line.runs[k];
    if (p.x > box.max.x + tol || box.max.y < below || box.min.y > above) continue;
    if (p.x < box.min.x - tol) {
      count += static_cast<int>(ys[s + edges] > p.y) - static_cast<int>(ys[s] > p.y);
      continue;
    }
    if (CrossRun(xs + s, ys + s, edges, p, tol, below, above, count)) return true;
  }
  winding += count;
  return false;
}

}  // namespace kora

#undef KORA_POLYLINE_SSE2
