#include "SceneBodies.h"

#include "Progress.h"

namespace tova_cli {

std::vector<SElementBody> BuildScene(const SScene& scene, CProgressLine* progress) {
  std::vector<SElementBody> bodies;
  for (const SSceneElement& element : scene.elements) {
    if (progress) progress->Step("building " + element.name, bodies.size() + 1, scene.elements.size());
    SElementBody built{&element, nullptr, {}};
    built.body = element.recipe->Build(built.failure);
    bodies.push_back(std::move(built));
  }
  return bodies;
}

}  // namespace tova_cli
