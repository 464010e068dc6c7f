#pragma once
#include <vector>

#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/topology/CoedgeList.h"

namespace kora {

// Removes from a closed loop every curve not longer than g_DistEpsilon,
// joining its two neighbours at one vertex near it: a line moves its end
// there, any other curve re-seats its end on its own carrier (an arc on its
// circle). sources, when given, holds one entry per coedge and loses the
// entries of the curves removed. False when a short curve remains because
// too few curves are left to take it.
bool DropShortCurves(CCoedgeList& loop, std::vector<CoedgeIndexStru>* sources);

}  // namespace kora
