#pragma once
#include <memory>
#include <string>
#include <vector>

namespace kora {
class CBody;
class CPolygon;
}

namespace tova_cli {

// A figure a kind reports beside the volume, area, box and faces of its
// body: in mm³ (dimension 3) or mm² (dimension 2).
struct SQuantity {
  std::string key;    // the JSON name, without its unit
  std::string label;  // the table's
  double value;
  int dimension;
};

// What an element of a scene is made from, read and checked; building it
// runs the library. A new element kind is a new recipe and its reader
// (ElementKinds.h).
class CElementRecipe {
 public:
  virtual ~CElementRecipe() = default;
  // A new body (no reference held), or null with the reason in failure.
  // Not called for an element that has a plan.
  virtual kora::CBody* Build(std::string& failure) const = 0;
  // The region of an element drawn in plan only (a section), which has no
  // body; null for every element with a body.
  virtual const kora::CPolygon* Plan() const { return nullptr; }
  // The kind's own figures of the body Build made; none by default.
  virtual std::vector<SQuantity> Quantities(const kora::CBody& body) const {
    (void)body;
    return {};
  }
};

struct SSceneElement {
  std::string name;
  std::string kind;
  std::string where;  // "FILE:LINE:COLUMN: at POINTER: " of the element
  std::unique_ptr<CElementRecipe> recipe;
};

struct SScene {
  std::string file;
  std::vector<SSceneElement> elements;
};

// Reads and checks a scene file; throws CSceneError (SceneField.h) with the
// place and what was expected when it cannot be used.
SScene ReadScene(const std::string& path);

}  // namespace tova_cli
