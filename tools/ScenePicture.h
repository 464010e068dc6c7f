#pragma once
#include <string>
#include <vector>

#include "kora/body/BodyExport.h"

namespace tova_cli {

struct SPictureSize {
  int width = 1200;
  int height = 900;
};

// "WIDTHxHEIGHT", each from 16 to 8192 pixels; false for anything else.
bool ParsePictureSize(const std::string& text, SPictureSize& size);

// Draws the bodies' display data (DisplayData.h: shaded triangles, or the
// body's triangles when given, and edge lines, each body in its colour) in a fixed isometric view from the
// south-east and above, fitted to the picture, and writes it as PNG. Edge
// lines hidden behind faces are left out. False when nothing can be drawn or
// the file cannot be written.
bool WritePicture(const std::vector<kora::SExportedBody>& bodies, const SPictureSize& size, const std::string& path);

}  // namespace tova_cli
