// Calls the kernel only.
#include <kora/kora.h>
#include <kora/core/Version.h>
#include <kora/values/Vec2.h>

#include <cstdio>
#include <cstring>

#include "values/Vec2.h"

// Exits with 1 at the first check that fails. Both vector headers are in use here, so a mix-up of
// the two same-named files would show when this is compiled.
int main() {
  const consumer::Vec2 size{2, 3};
  const kora::CBox2d box(0, 0, size.x, size.y);
  if (!box.IsValid() || box.Width() != 2) return 1;
  const kora::CVec2d corner(size.x, size.y);
  if (corner.x != 2) return 1;
  const kora::CLoop rectangle({box.min, kora::CVec2d(box.max.x, box.min.y), box.max, kora::CVec2d(box.min.x, box.max.y)},
                              true);
  if (rectangle.Area() != 6) return 1;
  // Compares the version compiled in from the headers with the one the linked kernel reports,
  // which catches a mismatched install.
  if (std::strcmp(kora::GetVersion(), KORA_VERSION) != 0) {
    std::fprintf(stderr, "headers %s, kernel %s\n", KORA_VERSION, kora::GetVersion());
    return 1;
  }
  return 0;
}
