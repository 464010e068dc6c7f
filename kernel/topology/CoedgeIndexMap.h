#pragma once
#include <unordered_map>

#include "kora/core/Export.h"
#include "kora/topology/Coedge.h"
#include "kora/topology/Polygon.h"

namespace kora {

// Where a coedge stands in a polygon: the polygon, its loop's index, its
// index in that loop, and the flat index (coedges of the earlier loops
// counted first) that per-coedge distance arrays use.
struct KORA_API CCoedgePlace {
  const CPolygon* polygon = nullptr;
  int loop = -1;
  int coedge = -1;
  int flat = -1;
};

// Finds the polygon of a coedge without searching the polygons on every
// call: registering a polygon records each of its loops once, and a lookup
// then costs a hash probe plus the loop's own index of the coedge. Loops
// added to, removed from or reordered in a registered polygon are found
// again on the next lookup (one pass over that polygon's loops); coedges
// inserted into a loop need nothing. The map holds no reference: the caller
// keeps every registered polygon alive while it asks about it.
class KORA_API CCoedgeIndexMap {
 public:
  void Clear() { m_loops.clear(); }
  // Records the loops of polygon (null: nothing). A loop already recorded
  // for another polygon now counts as this polygon's.
  void Add(const CPolygon* polygon);
  // False (place left as it was) for a null coedge, one in no chain, or one
  // whose chain is a loop of no registered polygon.
  bool Find(const CCoedge* coedge, CCoedgePlace& place) const;

  // The flat index of the first coedge of loop `loop` of polygon; −1 for an
  // index out of range. Costs one step per earlier loop.
  static int FlatBase(const CPolygon& polygon, int loop);

 private:
  struct Entry {
    const CPolygon* polygon;
    int loop;
  };
  // Entries are refreshed in place when their polygon was edited.
  mutable std::unordered_map<const CCoedgeList*, Entry> m_loops;
};

}  // namespace kora
