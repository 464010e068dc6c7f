#pragma once
#include <string>
#include <vector>

#include "Scene.h"
#include "kora/body/Body.h"
#include "kora/core/RefPtr.h"

namespace tova_cli {

class CProgressLine;

struct SElementBody {
  const SSceneElement* element;
  kora::CRefPtr<kora::CBody> body;  // null when it could not be built
  std::string failure;
};

// Builds every element of the scene in order, telling progress (which may
// be null) of each.
std::vector<SElementBody> BuildScene(const SScene& scene, CProgressLine* progress = nullptr);

}  // namespace tova_cli
