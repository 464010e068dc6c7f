/*
 * Compares doubles within a tolerance and rounds them to integers or to multiples of a step. The
 * comparisons share one long double difference; floor and ceiling share a small bias and a
 * saturating conversion to int.
 */
#include "tova/Tolerance.h"

#include <climits>
#include <cmath>

#include "foundation/Numeric.h"
#include "kora/values/Tolerance.h"

double g_dMergePolygonDistEpsilon = 0.0001;

namespace {

// Long double keeps the difference of two doubles of similar size exact.
inline long double diff(double a, double b) {
  return static_cast<long double>(a) - static_cast<long double>(b);
}

// Converting NaN or an out-of-range value to int is undefined; saturate.
int toInt(double integral) {
  if (std::isnan(integral)) return 0;
  if (integral <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (integral >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(integral);
}

constexpr double kRoundingBias = kora::g_DistEpsilon / 1000;

}  // namespace

// The bound is strict: with a tolerance of 0 even identical values are not equal.
bool isEqual(double a, double b, double tolerance) {
  return std::fabs(diff(a, b)) < tolerance;
}

bool isLess(double a, double b, double tolerance) {
  return diff(a, b) < -static_cast<long double>(tolerance);
}

bool isLessAndEqual(double a, double b, double tolerance) {
  return diff(a, b) <= tolerance;
}

bool isGreater(double a, double b, double tolerance) {
  return diff(a, b) > tolerance;
}

bool isGreaterAndEqual(double a, double b, double tolerance) {
  return diff(a, b) >= -static_cast<long double>(tolerance);
}

// The bias lifts a value just below an integer, so rounding noise does not cost a whole unit.
int tovaFloor(double x) {
  return toInt(std::floor(x + kRoundingBias));
}

int tovaCeil(double x) {
  return toInt(std::ceil(x - kRoundingBias));
}

// 7 in steps of 5 is 1.4, rounded to 1, giving 5.
double standardize(double value, double step) {
  return step * tova::detail::roundNearest(value / step);
}
