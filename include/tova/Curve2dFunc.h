#pragma once
// Operations on single curves and open chains: nearest points and
// tangents, merging, breaking, the same-carrier test, and prolonging a curve
// or a chain until it meets a target curve.
//
// New curves are handed over without a reference held (the caller frees
// them); the extend functions change the given curve in place and leave it
// unchanged when they fail.
#include "kora/curves/Curve2d.h"
#include "kora/topology/CoedgeList.h"
#include "kora/values/Vec2.h"
#include "tova/Export.h"

// All members are static.
class TOVA_API TovaCurve2dFunc {
 public:
  TovaCurve2dFunc() = default;
  TovaCurve2dFunc(const TovaCurve2dFunc&) = default;
  TovaCurve2dFunc& operator=(const TovaCurve2dFunc&) = default;

  // The point of c nearest to p (bounded: on the curve itself; else on its
  // carrier); NaN coordinates for a null curve.
  static kora::CVec2d closestPointTo(const kora::CCurve2d* c, const kora::CVec2d& p, bool bounded);
  // The parameter of that point; NaN for a null curve.
  static double getNearestT(const kora::CCurve2d* c, const kora::CVec2d& p, bool bounded);
  // The first derivative at the point of c's carrier nearest to p; (0, 0)
  // for a null curve.
  static kora::CVec2d curveTangentAtPoint(const kora::CCurve2d* c, const kora::CVec2d& p);
  // The first derivative at the length len from c's start (to within
  // 0.0001); (0, 0) for a null curve or a length that cannot be walked.
  static kora::CVec2d curveTangentAtLength(const kora::CCurve2d* c, const double& len);
  // a and b joined into one curve (either order, gaps up to 0.999, a full
  // circle or ellipse allowed): a clone of the other when one is null, null
  // when both are or when the kernel cannot join them.
  static kora::CCurve2d* mergeCurve2d(const kora::CCurve2d* a, const kora::CCurve2d* b);
  // A copy of c split at p, which must lie on c within g_DistEpsilon and
  // strictly inside it: *first the part before p, *second the part after.
  // False (outputs untouched) otherwise, and for null arguments.
  static bool doBreak(const kora::CCurve2d* c, const kora::CVec2d& p, kora::CCurve2d** first,
                      kora::CCurve2d** second);
  // a and b lie on one carrier: one line (either direction), one circle or
  // ellipse (same centre, radii and major axis), or splines of the same
  // control points in either order. Null or mixed kinds give false.
  static bool isCollineation(const kora::CCurve2d* a, const kora::CCurve2d* b);
};

// A copy of c split at the point nearest p: *first the part after that
// point, *second the part before it (the opposite order of doBreak). False,
// outputs set to null, for null arguments and when the point lies at an end
// or beyond (nothing to split).
TOVA_API bool tovaBreak(const kora::CCurve2d* c, kora::CVec2d p, kora::CCurve2d** first, kora::CCurve2d** second);

// The parameters of c where its prolongations meet target (also
// prolonged): before, the nearest below c's start, and after, the nearest
// above its end. Bit 0 of the result is set when before was found, bit 1
// when after was; meetings within the range are ignored. A meeting on the
// circle or ellipse of an arc or elliptic arc is offered at its parameter
// and one full turn to the other side. 0 for null curves.
TOVA_API int getExtentNearestT(const kora::CCurve2d* c, const kora::CCurve2d* target, double& before, double& after);

// Codes extendCurve2d writes into error on failure.
enum TovaExtendCurveError {
  ExtendCurveNoMeeting = 1,      // c and target do not meet, not even prolonged
  ExtendCurveAlreadyMeets = 2,   // c meets target as it is
  ExtendCurveClosed = 3,
  ExtendCurveNullArgument = 4,
};
// Prolongs c in place to meet target at the end nearer pick (measured along
// c), or at both ends with both. False, c unchanged and error written, when
// it cannot; a prolongation that c's carrier cannot take (past a full turn)
// is a failure with error 1.
TOVA_API bool extendCurve2d(kora::CCurve2d* c, const kora::CCurve2d* target, const kora::CVec2d& pick, bool both,
                            int& error);

// Codes extendPolyCurve2d writes into error (0 on success, also when the
// chain already meets target).
enum TovaExtendChainError {
  ExtendChainOk = 0,
  ExtendChainClosed = 1,
  ExtendChainNotConnected = 2,
  ExtendChainNoEnd = 3,          // neither end could be prolonged
  ExtendChainNoNearestCurve = 4,  // an empty chain, or a pick that is not a number
  ExtendChainNullArgument = 5,
};
// Prolongs the first or last curve of an open, connected chain in place:
// the end nearer pick first, the other end when that fails.
TOVA_API bool extendPolyCurve2d(kora::CCoedgeList* chain, const kora::CCurve2d* target, const kora::CVec2d& pick,
                                int& error);
// Whether pick lies nearer the chain's start than its end, measured along
// the chain from the foot of pick on the curve nearest to it. False for a
// null or empty chain and when no curve is nearest (a pick that is not a
// number).
TOVA_API bool IsPointNearestPolyCruveStartPos(const kora::CCoedgeList* chain, const kora::CVec2d& pick,
                                              bool& nearStart);
