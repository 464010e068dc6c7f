#include "SceneBodies.h"

namespace tova_cli {

std::vector<SElementBody> BuildScene(const SScene& scene) {
  std::vector<SElementBody> bodies;
  for (const SSceneElement& element : scene.elements) {
    SElementBody built{&element, nullptr, {}};
    built.body = element.recipe->Build(built.failure);
    bodies.push_back(std::move(built));
  }
  return bodies;
}

}  // namespace tova_cli
