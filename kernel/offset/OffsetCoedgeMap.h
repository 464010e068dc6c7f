#pragma once
#include <vector>
#include "kora/core/Export.h"

namespace kora {

// A coedge named by its loop and its place in that loop. Lookups fill it;
// −1 marks a member not found.
struct KORA_API CoedgeIndexStru {
  int loop = -1;
  int coedge = -1;
};

// Which result coedge of an offset came from which input coedge, both ways.
// The offset functions create it and hand it over: the caller deletes it
// (it is not reference counted). An input coedge may have no result coedge
// (the offset reversed or collapsed it, or the clean-up cut it away: it
// vanished); a result coedge may have no input coedge (a line the offset
// added to join two neighbours that do not meet).
class KORA_API COffsetCoedgeMap {
 public:
  // Input loops of the given coedge counts; result loops come with AddResultLoop.
  explicit COffsetCoedgeMap(const std::vector<int>& inputCoedgeCounts);

  // The result coedge made from input coedge (loop, coedge): the first one
  // along the result when the clean-up split it. False (result left at −1)
  // when that input coedge vanished or does not exist.
  bool GetCOffsetCoedge(int loop, int coedge, CoedgeIndexStru& result) const;
  // The input coedge that result coedge (loop, coedge) came from; false
  // (init left at −1) for a joining line or a coedge that does not exist.
  bool GetInitCoedge(int loop, int coedge, CoedgeIndexStru& init) const;
  // Whether input coedge (loop, coedge) exists and left nothing in the result.
  bool IsVanished(int loop, int coedge) const;

  int InputLoopCount() const { return static_cast<int>(m_inputBase.size()) - 1; }
  int ResultLoopCount() const { return static_cast<int>(m_resultBase.size()) - 1; }

  // Appends a result loop: sources[i] is the input coedge that its coedge i
  // came from (loop −1 for none).
  void AddResultLoop(const std::vector<CoedgeIndexStru>& sources);

 private:
  static int Flat(const std::vector<int>& base, int loop, int coedge);

  std::vector<int> m_inputBase{0};   // flat index of each input loop's first coedge
  std::vector<int> m_resultBase{0};  // the same for result loops
  std::vector<CoedgeIndexStru> m_toResult;
  std::vector<CoedgeIndexStru> m_toInput;
};

}  // namespace kora
