#pragma once
#include <vector>

#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/offset/detail/RawOffset.h"
#include "kora/topology/Polygon.h"

namespace kora {

// The raw offset of one input loop.
struct CRawOffsetLoop {
  CRawOffset raw;
  int inputLoop = 0;
  int sign = 1;  // the input loop's orientation
};

// The region that raw offset loops bound: where their winding numbers add up
// to a positive number (sign 1), or a negative one (sign −1: the loops of the
// result then run clockwise). sources receives, per result loop, the input
// coedge that each result coedge came from. Null when nothing is left, with
// ok false when the clean-up could not run (input too large for the tolerance).
CPolygon* CleanOffsetLoops(const std::vector<CRawOffsetLoop>& loops, int sign, double tolerance,
                           std::vector<std::vector<CoedgeIndexStru>>& sources, bool& ok);

}  // namespace kora
