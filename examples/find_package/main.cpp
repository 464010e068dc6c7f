/*
 * Exits with 0 when the kernel makes a valid 2 by 3 box of width 2, else with 1.
 */
#include <kora/kora.h>

int main() {
  const kora::CBox2d box(0, 0, 2, 3);
  return box.IsValid() && box.Width() == 2 ? 0 : 1;
}
