#pragma once
#include <vector>

#include "kora/core/RefPtr.h"
#include "kora/curves/Curve2d.h"
#include "kora/topology/CoedgeList.h"

namespace kora {

// One curve of a raw offset and the input coedge it came from (−1 for a
// line added to join two neighbours).
struct CRawOffsetCurve {
  CRefPtr<CCurve2d> curve;
  int source = -1;
};

// A chain offset curve by curve and joined, before any clean-up.
struct CRawOffset {
  std::vector<CRawOffsetCurve> curves;
  // A join runs back through the old vertex: the chain folds on itself there
  // and only a clean-up gives the region.
  bool folds = false;
};

// Offsets each curve of the chain by its distance, joins neighbours
// (prolonging or trimming both to their intersection nearest the old vertex;
// a corner whose intersection lies too far is cut square, neighbours that do
// not meet get a line), drops curves that the joins reverse or the offset
// collapses and joins again. A closed chain is joined round; there, where the
// intersection would trim a neighbour past its other end, the join runs back
// through the old vertex instead (folds is set), which leaves the fold to
// the clean-up. False for a curve that is missing or not finite, or a
// distance that is not finite; curves of no length without a direction (two
// equal points) are dropped.
bool BuildRawOffset(const CCoedgeList& chain, const double* distances, bool closed, double tolerance,
                    CRawOffset& out);

}  // namespace kora
