// Builds a few values with the library and prints what it computed.
#include <cstdio>

#include <kora/kora.h>

int main() {
  using namespace kora;
  const CMatrix4d turn = CMatrix4d::Rotation({0, 0, 1}, {1, 1, 0}, 3.141592653589793);
  const CVec2d p = turn.TransformPoint(CVec2d(1, 0));
  std::printf("(1, 0) turned half about (1, 1): (%.6f, %.6f)\n", p.x, p.y);
  return 0;
}
