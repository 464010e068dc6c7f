#include "ElementKinds.h"
#include "kora/archi/ArchiBodyBuilder.h"
#include "kora/body/Body.h"
#include "kora/values/Coord3.h"
#include "kora/values/Tolerance.h"

namespace tova_cli {
namespace {

// An upright column on a centre: a rectangle (width along x, depth along
// y) or a circle.
class CColumnRecipe : public CElementRecipe {
 public:
  CColumnRecipe(const kora::CVec2d& centre, double width, double depth, double radius, double bottom, double top)
      : m_centre(centre), m_width(width), m_depth(depth), m_radius(radius), m_bottom(bottom), m_top(top) {}

  kora::CBody* Build(std::string& failure) const override {
    const kora::GArchiBodyBuilder builder;
    kora::CCoord3d frame;
    frame.O = kora::CVec3d(m_centre.x, m_centre.y, m_bottom);
    const double height = m_top - m_bottom;
    kora::CBody* body = nullptr;
    if (m_radius > 0) {
      body = builder.VariantCircleColumn(frame, m_radius, m_radius, height);
    } else {
      const double x = m_width / 2, y = m_depth / 2;
      const kora::CVec2d corners[4] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
      body = builder.VariantRectangleColunm(frame, corners, corners, height);
    }
    if (!body) failure = "the column body could not be built";
    return body;
  }

 private:
  kora::CVec2d m_centre;
  double m_width;
  double m_depth;
  double m_radius;
  double m_bottom;
  double m_top;
};

}  // namespace

std::unique_ptr<CElementRecipe> ReadColumn(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "centre", "section", "bottom", "top"});
  const kora::CVec2d centre = element.Member("centre").Point();
  std::string shape;
  const CSceneField section = element.Member("section").OneOf({"rectangle", "circle"}, shape);
  double width = 0, depth = 0, radius = 0;
  if (shape == "circle") {
    radius = section.PositiveLength();
  } else {
    const std::vector<CSceneField> sizes = section.Items();
    if (sizes.size() != 2) section.Fail("[width, depth]");
    width = sizes[0].PositiveLength();
    depth = sizes[1].PositiveLength();
  }
  const double bottom = element.Member("bottom").Length();
  const CSceneField topField = element.Member("top");
  const double top = topField.Length();
  if (!(top - bottom > kora::g_DistEpsilon)) topField.Fail("a top above the bottom");
  return std::make_unique<CColumnRecipe>(centre, width, depth, radius, bottom, top);
}

}  // namespace tova_cli
