#pragma once
#include "kora/core/RefPtr.h"
#include "kora/region/PolySplit.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"

namespace kora {

// A cutter with its open ends prolonged as extendType says (see
// EnExtendType): clones of its curves in order, with a prolongation before
// the first when atStart and after the last when atEnd, each running on in
// the cutter's direction.
struct CProlongedCutter {
  CRefPtr<CCoedgeList> chain;
  bool atStart = false;
  bool atEnd = false;
};

CProlongedCutter ProlongCutter(const CCoedgeList& cutter, const CPolygon& region, EnExtendType extendType,
                               double tolerance);

}  // namespace kora
