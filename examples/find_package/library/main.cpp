// Calls library functions only, and exports an isLess of its own that
// answers the opposite of the library's.
#include <tova/tova.h>
#include <tova/Version.h>

#include <cstdio>
#include <cstring>

bool isLess(double a, double b, double tolerance) { return !(a - b < -tolerance); }

int main() {
  if (!IsAngleBetween(0, 1, 0.5, true, 1e-6)) {
    std::fprintf(stderr, "IsAngleBetween(0, 1, 0.5) is false\n");
    return 1;
  }
  if (std::strcmp(tovaVersion(), TOVA_VERSION) != 0) {
    std::fprintf(stderr, "headers %s, library %s\n", TOVA_VERSION, tovaVersion());
    return 1;
  }
  return 0;
}
