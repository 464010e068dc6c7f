#pragma once
#include <memory>
#include <string>
#include <vector>

#include "OutputFiles.h"
#include "SceneBodies.h"
#include "kora/body/BodyExport.h"
#include "kora/body/BodyTriangles.h"

namespace tova_cli {

class CProgressLine;

// The built elements as the kernel's writers take them: each with its name,
// its kind's colour and the triangles of its display buffers (made once at
// the display's tolerances, for both mesh files), so that the mesh files
// hold the triangles the display buffers hold.
class CExportedScene {
 public:
  explicit CExportedScene(const std::vector<SElementBody>& bodies);
  const std::vector<kora::SExportedBody>& Bodies() const { return m_bodies; }

 private:
  std::vector<std::unique_ptr<kora::CBodyTriangles>> m_triangles;
  std::vector<kora::SExportedBody> m_bodies;
};

// Writes the solids as STEM.step (named, coloured solids), STEM.stl (one
// binary STL of every element's triangles) and STEM.glb (glTF binary, a
// named, coloured mesh per element), stem being a path without extension,
// through files. False, with the file that failed in failed, when a writer
// fails.
bool WriteSolidFiles(const std::vector<kora::SExportedBody>& bodies, const std::string& stem, COutputFiles& files,
                     CProgressLine* progress, std::string& failed);

}  // namespace tova_cli
