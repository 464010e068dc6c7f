#pragma once
#include <string>

namespace tova_cli {

// The colour (0xRRGGBB) an element of the kind is shown and exported in:
// a colour per kind, so that a model's walls, columns and slabs are told
// apart in any viewer; kinds without their own share a neutral grey.
unsigned ElementColour(const std::string& kind);

}  // namespace tova_cli
