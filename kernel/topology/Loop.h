#pragma once
#include <iosfwd>

#include "kora/core/Export.h"
#include "kora/topology/CoedgeList.h"

namespace kora {

// A chain meant to bound a region: closed, connected, without self-contact.
// Area() (inherited) is its exact signed area, positive counter-clockwise.
class KORA_API CLoop : public CCoedgeList {
 public:
  using CCoedgeList::CCoedgeList;
  CLoop() = default;
  CLoop(const CLoop& other) = default;

  CLoop* Clone() const override { return new CLoop(*this); }

  // Adds a line from the end back to the start when they are farther apart
  // than g_DistEpsilon. True when the loop is closed afterwards; false for an
  // empty loop or ends that are not finite.
  bool MakeClosed();
  // Closed, connected, every curve sound (present, valid, longer than
  // g_DistEpsilon), no two curves crossing, overlapping or touching except
  // neighbours at their shared vertex, and a non-zero area. The first failed
  // condition is written to report when one is given.
  bool IsStrictlyValid(std::ostream* report = nullptr) const;
};

}  // namespace kora
