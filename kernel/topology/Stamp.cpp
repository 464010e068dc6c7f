/*
 * Draws stamps from one process-wide atomic counter, the first being 1.
 */
#include "kora/topology/Stamp.h"

#include <atomic>

namespace kora {

std::uint64_t NewStamp() {
  static std::atomic<std::uint64_t> last{0};
  // Relaxed order is enough: atomicity alone keeps two threads from drawing the same number.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace kora
