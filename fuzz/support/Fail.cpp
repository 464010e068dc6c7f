/*
 * Prints the broken invariant to stderr, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "support/FuzzInput.h"

namespace fuzz {

void Fail(const char* what) {
  std::fprintf(stderr, "invariant failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
