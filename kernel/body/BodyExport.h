#pragma once
#include <string>
#include <vector>

#include "kora/body/MeshParameter.h"
#include "kora/core/Export.h"

namespace kora {

class CBody;
class CBodyTriangles;

// A body with what readers show of it: its name, its colour and, for the
// formats that hold triangles, the tolerances of its mesh or the triangles
// themselves (made once, for writing several files of the same triangles).
struct KORA_API SExportedBody {
  static constexpr unsigned kNoColour = 0xFFFFFFFFu;

  const CBody* body = nullptr;
  std::string name;              // none when empty
  unsigned colour = kNoColour;   // 0xRRGGBB (sRGB), or kNoColour
  CMeshParameter mesh;
  const CBodyTriangles* triangles = nullptr;  // the body's, when given: the mesh is then not used
};

// Export runs call this with the share of the work done (0 to 1) as they go;
// returning false stops the run, which then fails.
class KORA_API CExportProgress {
 public:
  virtual ~CExportProgress() = default;
  virtual bool Advance(double done) = 0;
};

// Every writer fails (false) for no body, a null or empty body, a name list
// that does not match the bodies, or a file that cannot be written; it may
// then have left a partial file at path. Open CASCADE's console messages are
// held back while it writes, so the library prints nothing.

// The bodies as one STEP file (AP214, millimetres), each body its own shape.
KORA_API bool WriteStep(const std::vector<const CBody*>& bodies, const std::string& path);
// The same with a name for each body (as many names as bodies), written as
// the name of its product, so that readers list the solids by name.
KORA_API bool WriteStep(const std::vector<const CBody*>& bodies, const std::vector<std::string>& names,
                        const std::string& path);
// The same with each body's name and colour (its mesh is not used).
KORA_API bool WriteStep(const std::vector<SExportedBody>& bodies, const std::string& path,
                        CExportProgress* progress = nullptr);

// The body's triangles, at the mesh parameter's tolerances, as a binary STL file.
KORA_API bool WriteStl(const CBody* body, const CMeshParameter& mesh, const std::string& path);
// Every body's triangles, each at its own mesh's tolerances, in one binary
// STL file, in the order of the bodies. They are the triangles that
// CMeshParameter::GetMesh gives for the same tolerances.
KORA_API bool WriteStl(const std::vector<SExportedBody>& bodies, const std::string& path);

// The bodies as glTF binary (.glb): one node and one mesh (the triangles of
// GetMesh, with their normals) per body, named, with its colour as the
// material's base colour; in metres with z up turned into glTF's y up.
KORA_API bool WriteGlb(const std::vector<SExportedBody>& bodies, const std::string& path,
                       CExportProgress* progress = nullptr);

}  // namespace kora
