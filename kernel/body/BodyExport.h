#pragma once
#include <string>
#include <vector>
#include "kora/core/Export.h"

namespace kora {

class CBody;
class CMeshParameter;

// Writes the bodies as one STEP file (AP214, millimetres), each body its own
// shape. False for no body, an empty body, or a file that cannot be written.
// Open CASCADE's console messages are held back while it writes.
KORA_API bool WriteStep(const std::vector<const CBody*>& bodies, const std::string& path);
// The same with a name for each body (as many names as bodies), written as
// the name of its product, so that readers list the solids by name.
KORA_API bool WriteStep(const std::vector<const CBody*>& bodies, const std::vector<std::string>& names,
                        const std::string& path);

// Writes the body's triangles, at the mesh parameter's tolerances, as a
// binary STL file. False for a null or empty body or a file that cannot be written.
KORA_API bool WriteStl(const CBody* body, const CMeshParameter& mesh, const std::string& path);

}  // namespace kora
