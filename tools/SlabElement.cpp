/*
 * Reads a slab's outline, bottom and thickness from a scene element and keeps them in a recipe,
 * which makes the solid only when Build is called.
 */
#include "ElementKinds.h"
#include "SceneCurves.h"
#include "kora/body/Body.h"
#include "kora/curves/Plane.h"
#include "kora/topology/Polygon.h"
#include "tova/Polyhedron3d.h"

namespace tova_cli {
namespace {

// A flat slab: the outline (lines, arcs, ellipses) on the level plane at
// bottom, thickness thick upward (TovaPolyhedron3d::createSlab).
class CSlabRecipe : public CElementRecipe {
 public:
  CSlabRecipe(kora::CRefPtr<kora::CPolygon> outline, double bottom, double thickness)
      : m_outline(std::move(outline)), m_bottom(bottom), m_thickness(thickness) {}

  kora::CBody* Build(std::string& failure) const override {
    // The normal points up, so a bottom of 3000 and a thickness of 200 give a slab from 3000 to
    // 3200.
    kora::CPlane plane(kora::CVec3d(0, 0, m_bottom), kora::CVec3d(0, 0, 1));
    // The library works on a clone, so the recipe's own outline stays as read and Build can be
    // called again.
    kora::CRefPtr<kora::CPolygon> outline(m_outline->Clone());
    kora::CBody* body = TovaPolyhedron3d::createSlab(outline.get(), plane, m_thickness, true);
    if (!body) failure = "the slab body could not be built";
    return body;
  }

 private:
  kora::CRefPtr<kora::CPolygon> m_outline;
  double m_bottom;
  double m_thickness;
};

}  // namespace

std::unique_ptr<CElementRecipe> ReadSlab(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "outline", "bottom", "thickness"});
  kora::CRefPtr<kora::CPolygon> outline = ReadOutline(element.Member("outline"), ECurveKinds::kWithEllipses, EOutlineTurn::kEither);
  const double bottom = element.Member("bottom").Length();
  // Only the thickness is required to be positive; the bottom is a plain level.
  const double thickness = element.Member("thickness").PositiveLength();
  return std::make_unique<CSlabRecipe>(std::move(outline), bottom, thickness);
}

}  // namespace tova_cli
