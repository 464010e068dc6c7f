#pragma once
#include "tova/Export.h"
// Tolerant comparisons and rounding. Every geometric decision of the library
// goes through these, so their band edges are fixed:
//   isEqual                          |a − b| <  tolerance   (edges excluded)
//   isLess / isGreater               a − b < −tolerance / a − b > tolerance
//   isLessAndEqual / isGreaterAndEqual  a − b ≤ tolerance / a − b ≥ −tolerance
//                                    (edges included)
// The difference is taken in long double. A NaN operand or tolerance makes
// every comparison false; so does ∞ against ∞ (their difference is NaN).

// Distance tolerance of the 2D union that merges polygons. Writable; set it
// before polygons are merged on several threads.
extern TOVA_API double g_dMergePolygonDistEpsilon;

TOVA_API bool isEqual(double a, double b, double tolerance);
TOVA_API bool isLess(double a, double b, double tolerance);
TOVA_API bool isLessAndEqual(double a, double b, double tolerance);
TOVA_API bool isGreater(double a, double b, double tolerance);
TOVA_API bool isGreaterAndEqual(double a, double b, double tolerance);

// The greatest integer not above x + g_DistEpsilon/1000: a value a hair
// below an integer floors to that integer.
TOVA_API int tovaFloor(double x);
// The smallest integer not below x − g_DistEpsilon/1000: a value a hair
// above an integer rounds up to that integer only, and an exact integer n
// gives n (not n − 1, which a floor of the biased value would give).
TOVA_API int tovaCeil(double x);
// Both saturate at the ends of int's range, and give 0 for NaN.

// value snapped to the nearest multiple of step; quotients with
// |value / step| below 0.5 snap to 0, halves round away from zero. A NaN
// quotient snaps to 0 too; a zero step with a non-zero value gives NaN.
TOVA_API double standardize(double value, double step);
