#pragma once
// The consumer's own vector, of the same file name as the kernel's.

namespace consumer {

struct Vec2 {
  double x = 0, y = 0;
};

}  // namespace consumer
