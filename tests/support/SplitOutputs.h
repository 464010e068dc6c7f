#pragma once
#include <vector>

#include "kora/core/Referenced.h"
#include "kora/topology/CoedgeList.h"
#include "kora/topology/Polygon.h"

namespace kora {
namespace testing {

// What a split or a cut hands over, released when the test ends.
struct SplitOutputs {
  std::vector<CPolygon*> pieces;
  CCoedgeList* remainder = nullptr;
  CPolygon* first = nullptr;
  CPolygon* second = nullptr;

  SplitOutputs() = default;
  SplitOutputs(const SplitOutputs&) = delete;
  SplitOutputs& operator=(const SplitOutputs&) = delete;
  ~SplitOutputs() {
    for (CPolygon* p : pieces) Free(p);
    Free(remainder);
    Free(first);
    Free(second);
  }
};

}  // namespace testing
}  // namespace kora
