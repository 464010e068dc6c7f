#pragma once
#include <string>
#include <vector>

#include "OutputFiles.h"
#include "SceneBodies.h"
#include "kora/body/BodyExport.h"

namespace tova_cli {

class CProgressLine;

// The built elements as the kernel's writers take them: each with its name,
// its kind's colour and the tolerances its display buffers are meshed at, so
// that the mesh files hold the triangles the display buffers hold.
std::vector<kora::SExportedBody> ExportedBodies(const std::vector<SElementBody>& bodies);

// Writes the solids as STEM.step (named, coloured solids), STEM.stl (one
// binary STL of every element's triangles) and STEM.glb (glTF binary, a
// named, coloured mesh per element), stem being a path without extension,
// through files. False, with the file that failed in failed, when a writer
// fails.
bool WriteSolidFiles(const std::vector<kora::SExportedBody>& bodies, const std::string& stem, COutputFiles& files,
                     CProgressLine* progress, std::string& failed);

}  // namespace tova_cli
