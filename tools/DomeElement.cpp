#include <cmath>

#include "ElementKinds.h"
#include "SceneCurves.h"
#include "kora/body/Body.h"
#include "tova/Polyhedron3d.h"

namespace tova_cli {
namespace {

// A dome slab (TovaPolyhedron3d::createSlab): the cap of rise on the
// sphere of radius over the centre, thickness thick, cut to the outline at
// level; where the outline reaches past the cap's base, a flat slab of the
// same thickness round it.
class CDomeRecipe : public CElementRecipe {
 public:
  CDomeRecipe(kora::CRefPtr<kora::CPolygon> outline, const kora::CVec2d& centre, double level, double thickness,
              double radius, double rise)
      : m_outline(std::move(outline)),
        m_centre(centre),
        m_level(level),
        m_thickness(thickness),
        m_radius(radius),
        m_rise(rise) {}

  kora::CBody* Build(std::string& failure) const override {
    kora::CRefPtr<kora::CPolygon> outline(m_outline->Clone());
    kora::CBody* body =
        TovaPolyhedron3d::createSlab(outline.get(), m_centre, m_thickness, m_level, m_radius, m_rise, false);
    if (!body) failure = "the dome body could not be built";
    return body;
  }

 private:
  kora::CRefPtr<kora::CPolygon> m_outline;
  kora::CVec2d m_centre;
  double m_level;
  double m_thickness;
  double m_radius;  // negative: the dome hangs down
  double m_rise;
};

}  // namespace

std::unique_ptr<CElementRecipe> ReadDome(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "outline", "centre", "level", "thickness", "radius", "rise", "downward"});
  kora::CRefPtr<kora::CPolygon> outline =
      ReadOutline(element.Member("outline"), ECurveKinds::kLinesAndArcs, EOutlineTurn::kEither);
  const kora::CVec2d centre = element.Member("centre").Point();
  const double level = element.Has("level") ? element.Member("level").Length() : 0;
  const double thickness = element.Member("thickness").PositiveLength();
  const double radius = element.Member("radius").PositiveLength();
  const CSceneField riseField = element.Member("rise");
  const double rise = riseField.PositiveLength();
  if (rise > radius) riseField.Fail("a rise of at most the radius");
  if (thickness >= rise) element.Member("thickness").Fail("a thickness below the rise");
  const bool downward = element.Has("downward") && element.Member("downward").Boolean();
  return std::make_unique<CDomeRecipe>(std::move(outline), centre, level, thickness, downward ? -radius : radius,
                                       rise);
}

}  // namespace tova_cli
