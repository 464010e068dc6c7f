/*
 * Cuts a curve by a polygon through one arrangement: the polygon's curves go in first and the
 * curve last, so its pieces can be read back by input index. A piece is kept or skipped by what
 * lies beside its edge, and each run of kept neighbours becomes one clone of the curve.
 */
#include "kora/region/CurvePolyBoolOperator.h"

#include <cmath>

#include "kora/arrangement/Arrangement.h"
#include "kora/core/detail/ReportError.h"
#include "kora/topology/detail/RegionChecks.h"

namespace kora {

double CCurvePolyBoolOperator::SetDistEpsilon(double distEpsilon) {
  const double previous = m_distEpsilon;
  if (std::isfinite(distEpsilon) && distEpsilon > 0) m_distEpsilon = distEpsilon;
  return previous;
}

bool CCurvePolyBoolOperator::Intersect(const CCurve2d* curve, const CPolygon* polygon, bool inside, bool onBoundary,
                                       std::vector<CCurve2d*>& pieces) const {
  const char* const name = "CCurvePolyBoolOperator::Intersect";
  if (!polygon) return Failed(name, "null polygon", false);
  if (!IsSoundCurve(curve) || curve->Length() <= m_distEpsilon)
    return Failed(name, "curve missing, invalid, not finite or no longer than the distance epsilon", false);
  CArrangement arr(m_distEpsilon);
  arr.AddPolygon(polygon, 0);
  const int input = arr.InputCount();
  arr.AddCurve(curve, {1, -1, -1});
  arr.FindCrossings();
  if (!arr.SplitAndSnap(name)) return false;
  arr.Classify();
  const int first = arr.FirstPiece(input), count = arr.PieceCount(input);
  for (int k = first; k < first + count;) {
    auto kept = [&](int p) {
      // Where delta[0] is not 0 the polygon's winding changes across the edge, so onBoundary alone
      // decides. Elsewhere both sides share the winding right[0], and reading one side is enough.
      const CArrEdge& e = arr.Edges()[arr.Pieces()[p].edge];
      return e.delta[0] != 0 ? onBoundary : (e.right[0] != 0) == inside;
    };
    if (!kept(k)) {
      ++k;
      continue;
    }
    int last = k;
    while (last + 1 < first + count && kept(last + 1)) ++last;
    // If pieces 2, 3 and 4 are kept, one clone runs from t0 of 2 to t1 of 4.
    CCurve2d* piece = curve->Clone();
    if (piece->SetRange({arr.Pieces()[k].t0, arr.Pieces()[last].t1}))
      pieces.push_back(piece);
    else
      Free(piece);
    k = last + 1;
  }
  return true;
}

}  // namespace kora
