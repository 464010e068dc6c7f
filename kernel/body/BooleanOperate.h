#pragma once
#include <vector>

#include "kora/core/Export.h"
#include "kora/query/CurvePolygonIntersect.h"
#include "kora/values/Tolerance.h"

namespace kora {

class CBody;
class CCurve2d;
class CPolygon;
class CTopoTrack;

// Unite, subtract and intersect bodies with Open CASCADE's Boolean
// algorithms. Results are new bodies without a reference held, or null when
// an operand is null or the operation fails; no exception escapes.
class KORA_API CBooleanOperate {
 public:
  // checkOperands: refuse operands that are empty or fail the structural
  //   checks (CBody::kStructuralCheck).
  // checkResult: refuse a result that fails the structural checks (an empty
  //   result of an intersection or subtraction is a valid, empty body).
  // mergeFaces: unite same-domain faces of the result (MergeFaces at the
  //   distance tolerance and g_AngleEpsilon).
  // solidsOnly: drop faces, edges and vertices of the result that bound no solid.
  CBooleanOperate(bool checkOperands, bool checkResult, bool mergeFaces, bool solidsOnly);

  // The distance below which the algorithms treat points as one (their fuzzy
  // value); g_DistEpsilon by default. Returns the previous value; a value that
  // is not positive and finite is ignored.
  double SetDistEpsilon(double epsilon);
  double GetDistEpsilon() const { return m_epsilon; }

  // track (may be null) receives, for each result face, the operand and face it came from.
  CBody* Unite(const CBody* a, const CBody* b, CTopoTrack* track) const;
  CBody* Subtract(const CBody* a, const CBody* b, CTopoTrack* track) const;
  CBody* Intersect(const CBody* a, const CBody* b, CTopoTrack* track) const;

  // Where a planar curve meets a polygon's boundary, within the distance
  // epsilon: IntersectCurvePolygon's records (records is cleared first, then
  // sorted by the curve's parameter). The number of records.
  int Intersect(const CCurve2d* curve, const CPolygon* polygon, std::vector<CurvePolygonInt>& records) const;

 private:
  enum class Op { kUnite, kSubtract, kIntersect };
  CBody* Run(Op op, const CBody* a, const CBody* b, CTopoTrack* track) const;

  bool m_checkOperands;
  bool m_checkResult;
  bool m_mergeFaces;
  bool m_solidsOnly;
  double m_epsilon = g_DistEpsilon;
};

}  // namespace kora
