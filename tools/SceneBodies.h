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
  kora::CRefPtr<kora::CBody> body;  // null for a plan or when it could not be built
  std::string failure;
  const kora::CPolygon* plan = nullptr;  // the element's, for an element drawn in plan only
};

// Builds the element's body, or takes its plan.
SElementBody BuildElement(const SSceneElement& element);
// Builds every element of the scene in order, telling progress (which may
// be null) of each.
std::vector<SElementBody> BuildScene(const SScene& scene, CProgressLine* progress = nullptr);
// Whether every element is drawn in plan only.
bool PlansOnly(const std::vector<SElementBody>& bodies);

}  // namespace tova_cli
