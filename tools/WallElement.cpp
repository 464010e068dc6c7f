#include <algorithm>

#include "ElementKinds.h"
#include "SceneCurves.h"
#include "kora/body/Body.h"
#include "kora/body/BooleanOperate.h"
#include "tova/OpeningBodies.h"
#include "tova/Polyhedron3d.h"
#include "tova/ShapeBuilders.h"

namespace tova_cli {
namespace {

// A rectangular hole through the wall: from at to at + width along the
// axis, from sill to sill + height above the wall's bottom.
struct SOpening {
  double at;
  double width;
  double sill;
  double height;
};

using Body = kora::CRefPtr<kora::CBody>;

// An upright wall along a line or arc axis (TovaPolyhedron3d::createWall)
// less the voids of its openings (doBuildOpeningBody).
class CWallRecipe : public CElementRecipe {
 public:
  CWallRecipe(kora::CRefPtr<kora::CCurve2d> axis, double leftWidth, double thickness, double bottom, double top,
              std::vector<SOpening> openings)
      : m_axis(std::move(axis)),
        m_leftWidth(leftWidth),
        m_thickness(thickness),
        m_bottom(bottom),
        m_top(top),
        m_openings(std::move(openings)) {}

  kora::CBody* Build(std::string& failure) const override {
    Body wall(TovaPolyhedron3d::createWall(m_axis.get(), m_thickness, m_leftWidth, m_bottom, m_top, m_bottom, m_top));
    if (!wall) {
      failure = "the wall body could not be built (an arc axis too tight for its thickness?)";
      return nullptr;
    }
    const kora::CBooleanOperate subtract(true, true, true, true);
    for (std::size_t i = 0; i < m_openings.size(); ++i) {
      const Body opening(Void(m_openings[i]));
      const Body cut(opening ? subtract.Subtract(wall.get(), opening.get(), nullptr) : nullptr);
      if (!cut || cut->IsEmpty()) {
        failure = "opening " + std::to_string(i) + " could not be cut out of the wall";
        return nullptr;
      }
      wall = cut;
    }
    return wall.release();
  }

 private:
  // The opening's void, deeper than the wall on both sides so that its
  // faces do not fall on the wall's; an opening from the floor or up to the
  // top runs past that face as well.
  kora::CBody* Void(const SOpening& opening) const {
    const double margin = m_thickness / 2;
    const double sill = opening.sill > 0 ? m_bottom + opening.sill : m_bottom - margin;
    const double head = std::min(m_bottom + opening.sill + opening.height, m_top + margin);
    const kora::CVec2d middle = m_axis->GetPoint(m_axis->ParamAtLength(opening.at + opening.width / 2));
    const std::unique_ptr<kora::CPolygon> elevation(createRectangle(opening.width, head - sill, kora::CVec2d(0, 0)));
    if (!elevation) return nullptr;
    // The opening offset leftWidth − thickness/2 keeps the void on the wall's middle.
    const double offset = m_leftWidth - m_thickness / 2;
    return doBuildOpeningBody(middle, elevation.get(), sill, m_thickness, offset, m_axis.get(), m_thickness,
                              m_leftWidth, 0, false, true, m_thickness + 2 * margin, 0, false);
  }

  kora::CRefPtr<kora::CCurve2d> m_axis;
  double m_leftWidth;
  double m_thickness;
  double m_bottom;
  double m_top;
  std::vector<SOpening> m_openings;
};

}  // namespace

std::unique_ptr<CElementRecipe> ReadWall(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "axis", "thickness", "leftWidth", "bottom", "top", "openings"});
  kora::CRefPtr<kora::CCurve2d> axis = ReadCurve(element.Member("axis"), ECurveKinds::kLinesAndArcs);
  const double thickness = element.Member("thickness").PositiveLength();
  const double leftWidth = element.Has("leftWidth") ? element.Member("leftWidth").Length() : thickness / 2;
  const auto [bottom, top] = ReadBottomAndTop(element);
  std::vector<SOpening> openings;
  if (element.Has("openings")) {
    const double length = axis->Length();
    for (const CSceneField& item : element.Member("openings").Items()) {
      item.OnlyKeys({"at", "width", "sill", "height"});
      const SOpening opening{item.Member("at").NonNegativeLength(), item.Member("width").PositiveLength(),
                             item.Member("sill").NonNegativeLength(), item.Member("height").PositiveLength()};
      if (opening.at + opening.width > length) item.Fail("an opening within the axis length " + std::to_string(length));
      if (opening.sill >= top - bottom) item.Fail("an opening whose sill lies below the wall's top");
      openings.push_back(opening);
    }
  }
  return std::make_unique<CWallRecipe>(std::move(axis), leftWidth, thickness, bottom, top, std::move(openings));
}

}  // namespace tova_cli
