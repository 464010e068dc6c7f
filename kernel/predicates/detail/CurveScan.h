#pragma once
// Where the numeric curve helpers sample a curve. Internal to the kernel.
#include <vector>

#include "kora/curves/Curve2d.h"
#include "kora/predicates/detail/RootScan.h"

namespace kora {

// The carrier's period when it is closed (circle, ellipse), else 0.
double CarrierPeriod(const CCurve2d& c);

// The breaks of [lo, hi] at which sampling starts afresh (spline knots) and
// the samples for each piece.
void ScanPieces(const CCurve2d& c, double lo, double hi, std::vector<double>& breaks, int& samplesPerPiece);

// Appends (ascending) the roots of f(t) over [lo, hi] of c's parameter,
// sampled densely enough for c's kind: per knot span for a spline, per
// part of a turn for an ellipse, evenly for others.
template <class F>
void FindCurveRoots(const CCurve2d& c, double lo, double hi, const F& f, std::vector<double>& roots) {
  std::vector<double> breaks;
  int samples = 0;
  ScanPieces(c, lo, hi, breaks, samples);
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    std::vector<double> piece;
    rootscan::FindRoots(f, breaks[i], breaks[i + 1], samples, piece);
    for (double t : piece)
      if (roots.empty() || t > roots.back()) roots.push_back(t);
  }
}

}  // namespace kora
