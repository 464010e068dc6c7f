#pragma once
#include <memory>
#include <vector>

#include "Scene.h"
#include "SceneField.h"

namespace tova_cli {

// A reader turns an element's object into its recipe or throws CSceneError.
using ElementReader = std::unique_ptr<CElementRecipe> (*)(const CSceneField& element);

struct SElementKind {
  const char* name;
  ElementReader read;
};

// The kinds a scene may hold, by the name its "kind" field gives.
const std::vector<SElementKind>& ElementKinds();

std::unique_ptr<CElementRecipe> ReadWall(const CSceneField& element);
std::unique_ptr<CElementRecipe> ReadColumn(const CSceneField& element);
std::unique_ptr<CElementRecipe> ReadSlab(const CSceneField& element);
std::unique_ptr<CElementRecipe> ReadDome(const CSceneField& element);
std::unique_ptr<CElementRecipe> ReadSpiralFlight(const CSceneField& element);
std::unique_ptr<CElementRecipe> ReadStraightFlight(const CSceneField& element);
std::unique_ptr<CElementRecipe> ReadPit(const CSceneField& element);
std::unique_ptr<CElementRecipe> ReadPlanSection(const CSceneField& element);

}  // namespace tova_cli
