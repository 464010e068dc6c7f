#pragma once
#include <vector>

#include "kora/topology/Loop.h"

namespace kora {

// What EnclosingLoops gives a loop that lies in no other.
constexpr int kNoEnclosingLoop = -1;

// The innermost loop around each of the loops (by the area it encloses,
// whatever its sense): its index in loops, or kNoEnclosingLoop. A loop that
// lies entirely on another (every curve's middle on it) is not enclosed by
// it; onAnother, when given, marks the loops that do. The loops are taken
// not to cross (they may touch at points), as in a region that passes the
// contact check.
//
// A ray towards +x from the middle of a line of each loop, on the side away
// from the loop's inside, is followed through a grid of the lines to the
// first other loop it meets outside its own: met from that loop's inside,
// that loop encloses it; from outside, both have the same enclosing loop.
// Loops the rays leave open (curves other than lines on a ray, contacts on
// it) are judged by winding numbers against the loops whose boxes hold
// theirs, smallest first. The work follows the lines and the cells the rays
// cross, not the pairs of loops.
void EnclosingLoops(const std::vector<const CLoop*>& loops, std::vector<int>& enclosing,
                    std::vector<char>* onAnother = nullptr);

}  // namespace kora
