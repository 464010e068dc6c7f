#include "ElementColours.h"

#include <cstring>

namespace tova_cli {

unsigned ElementColour(const std::string& kind) {
  static const struct {
    const char* kind;
    unsigned colour;
  } kColours[] = {
      {"wall", 0xD8C8A8},            // sandstone
      {"column", 0x9AA4B0},          // concrete
      {"slab", 0xB8B8B0},            // screed
      {"dome", 0x9AA4B0},            // concrete
      {"spiralFlight", 0xB0A898},    // cast stone
      {"straightFlight", 0xB0A898},  // cast stone
      {"pit", 0xA08660},             // soil
      {"section", 0x6A8CB8},         // plan blue
  };
  for (const auto& entry : kColours)
    if (kind == entry.kind) return entry.colour;
  return 0xC0C0C0;
}

}  // namespace tova_cli
