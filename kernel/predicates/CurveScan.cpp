#include "kora/predicates/detail/CurveScan.h"

#include <algorithm>
#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Ellipse2d.h"
#include "kora/curves/NurbsCurve2d.h"
#include "kora/values/Pi.h"

namespace kora {

namespace {
// Samples per full turn of an ellipse and for a curve of unknown kind; a
// trigonometric polynomial of degree 2 has at most four roots a turn, far
// apart from these samples except near a double root, which the dip test
// of the root search catches.
constexpr int kTurnSamples = 128;
constexpr int kGenericSamples = 256;
// Bounds the work on a spline of very many spans.
constexpr std::size_t kMaxSpans = 4096;
}  // namespace

double CarrierPeriod(const CCurve2d& c) {
  if (const auto* arc = dynamic_cast<const CArc2d*>(&c)) return kTwoPi * arc->Radius();
  if (const auto* ellipse = dynamic_cast<const CEllipse2d*>(&c)) return kTwoPi * ellipse->MajorRadius();
  return 0;
}

void ScanPieces(const CCurve2d& c, double lo, double hi, std::vector<double>& breaks, int& samplesPerPiece) {
  breaks = {lo, hi};
  samplesPerPiece = kGenericSamples;
  if (const double period = CarrierPeriod(c); period > 0) {
    const double turns = (hi - lo) / period;
    samplesPerPiece = std::max(8, static_cast<int>(std::ceil(kTurnSamples * std::min(turns, 1.0))));
    return;
  }
  const auto* spline = dynamic_cast<const CNurbsCurve2d*>(&c);
  if (!spline) return;
  samplesPerPiece = 2 * spline->Degree() + 4;
  breaks = {lo};
  for (double k : spline->Knots())
    if (k > breaks.back() && k < hi && breaks.size() < kMaxSpans) breaks.push_back(k);
  breaks.push_back(hi);
}

}  // namespace kora
