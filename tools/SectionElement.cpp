/*
 * Reads a plan section, an outline with optional holes, into one polygon whose loop 0 is the
 * outline and whose further loops are the holes. The recipe hands that polygon out through Plan
 * and makes no body.
 */
#include "ElementKinds.h"
#include "SceneCurves.h"
#include "kora/topology/Polygon.h"

namespace tova_cli {
namespace {

// A plan section: a region drawn in plan, with no body.
class CSectionRecipe : public CElementRecipe {
 public:
  explicit CSectionRecipe(kora::CRefPtr<kora::CPolygon> region) : m_region(std::move(region)) {}

  // Fails by design: callers get null and a reason, and must use Plan instead.
  kora::CBody* Build(std::string& failure) const override {
    failure = "a section has no body";
    return nullptr;
  }
  const kora::CPolygon* Plan() const override { return m_region.get(); }

 private:
  kora::CRefPtr<kora::CPolygon> m_region;
};

}  // namespace

std::unique_ptr<CElementRecipe> ReadPlanSection(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "outline", "holes"});
  kora::CRefPtr<kora::CPolygon> region =
      ReadOutline(element.Member("outline"), ECurveKinds::kWithEllipses, EOutlineTurn::kEither);
  if (!element.Has("holes")) return std::make_unique<CSectionRecipe>(std::move(region));
  const CSceneField holes = element.Member("holes");
  for (const CSceneField& hole : holes.Items()) {
    const kora::CRefPtr<kora::CPolygon> loop = ReadOutline(hole, ECurveKinds::kWithEllipses, EOutlineTurn::kEither);
    // Holes run clockwise.
    region->AddLoop(loop->GetLoop(0), true)->Reverse();
    // Checked after each hole is added, so the error points at the hole that made the region
    // invalid, also when it clashes with an earlier one.
    if (!region->IsValid())
      hole.Fail("a hole inside the outline that does not cross or touch it or another hole");
  }
  return std::make_unique<CSectionRecipe>(std::move(region));
}

}  // namespace tova_cli
