/*
 * Gathers the built elements into the form the kernel's writers take, then writes them as STEP,
 * STL and GLB one after the other. Each body is triangulated once, and the mesh is shared by
 * pointer.
 */
#include "SolidFiles.h"

#include "ElementColours.h"
#include "Progress.h"
#include "tova/DisplayData.h"

namespace tova_cli {

CExportedScene::CExportedScene(const std::vector<SElementBody>& bodies) {
  for (const SElementBody& built : bodies) {
    // Elements without a body are skipped, so positions in m_bodies need not match those in the
    // input.
    if (!built.body) continue;
    kora::SExportedBody body;
    body.body = built.body.get();
    body.name = built.element->name;
    body.colour = ElementColour(built.element->kind);
    // Fills the mesh settings that the triangulation below reads its tolerances from, so it has to
    // come first.
    getDisplayMeshParameter(body.mesh, built.body.get());
    m_triangles.push_back(std::make_unique<kora::CBodyTriangles>(
        body.body, body.mesh.DistanceTolerance(), body.mesh.AngleTolerance(), body.mesh.GetKind()));
    // Points at the heap object, which stays put when m_triangles grows; the pointer is good only
    // as long as this scene keeps it.
    body.triangles = m_triangles.back().get();
    m_bodies.push_back(std::move(body));
  }
}

bool WriteSolidFiles(const std::vector<kora::SExportedBody>& bodies, const std::string& stem, COutputFiles& files,
                     CProgressLine* progress, std::string& failed) {
  const struct {
    const char* extension;
    bool (*write)(const std::vector<kora::SExportedBody>&, const std::string&, CProgressLine*);
  } kWriters[] = {
      {".step", [](const std::vector<kora::SExportedBody>& b, const std::string& path, CProgressLine* p) {
         return kora::WriteStep(b, path, p);
       }},
      {".stl", [](const std::vector<kora::SExportedBody>& b, const std::string& path, CProgressLine*) {
         return kora::WriteStl(b, path);
       }},
      {".glb", [](const std::vector<kora::SExportedBody>& b, const std::string& path, CProgressLine* p) {
         return kora::WriteGlb(b, path, p);
       }},
  };
  std::size_t done = 0;
  for (const auto& writer : kWriters) {
    const std::string path = stem + writer.extension;
    if (progress) progress->Step("writing " + path, ++done, std::size(kWriters));
    if (!writer.write(bodies, files.Add(path), progress)) {
      // The first failure ends the loop: if the STL fails, the GLB is not attempted.
      failed = path;
      return false;
    }
  }
  return true;
}

}  // namespace tova_cli
