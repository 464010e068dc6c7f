/*
 * Turns scene elements into bodies or plan regions, one result for each element in scene order.
 */
#include "SceneBodies.h"

#include "Progress.h"

namespace tova_cli {

SElementBody BuildElement(const SSceneElement& element) {
  // The result points at the element, so the scene must outlive it.
  SElementBody built{&element, nullptr, {}, element.recipe->Plan()};
  if (!built.plan) built.body = element.recipe->Build(built.failure);
  return built;
}

std::vector<SElementBody> BuildScene(const SScene& scene, CProgressLine* progress) {
  std::vector<SElementBody> bodies;
  for (const SSceneElement& element : scene.elements) {
    // Counts from 1: the first of three shows (1/3).
    if (progress) progress->Step("building " + element.name, bodies.size() + 1, scene.elements.size());
    bodies.push_back(BuildElement(element));
  }
  return bodies;
}

// True for an empty list.
bool PlansOnly(const std::vector<SElementBody>& bodies) {
  for (const SElementBody& built : bodies)
    if (!built.plan) return false;
  return true;
}

}  // namespace tova_cli
