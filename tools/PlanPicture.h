#pragma once
#include <string>
#include <vector>

#include "SceneBodies.h"

namespace tova_cli {

// Draws the plan regions of the elements (those drawn in plan only) as an
// SVG plan view: each region filled in its kind's colour, holes left open,
// outlined; north up, the drawing's units millimetres. False when there is
// nothing to draw or the file cannot be written.
bool WritePlan(const std::vector<SElementBody>& bodies, const std::string& path);

}  // namespace tova_cli
