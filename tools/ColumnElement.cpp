/*
 * Turns a column's scene object into a recipe, and the recipe into a body. ReadColumn checks the
 * fields and stores plain sizes in a CColumnRecipe; Build makes the section polygons from them and
 * hands these to CreateColumnBody. The recipe itself keeps no polygon, so each Build starts from
 * new ones.
 */
#include "ElementKinds.h"
#include "kora/body/Body.h"
#include "kora/values/Coord3.h"
#include "SceneCurves.h"
#include "tova/ElementBodies.h"
#include "tova/ShapeBuilders.h"

namespace tova_cli {
namespace {

// A column section about its centre: a rectangle (width along x, depth
// along y), a circle, or an ellipse (first radius along x).
struct SSection {
  // The key ReadSection matched; SectionPolygon treats whatever is not a circle or an ellipse as a
  // rectangle.
  std::string shape;
  // A circle uses only the first, its radius, and leaves the second at 0.
  double sizes[2];
};

kora::CPolygon* SectionPolygon(const SSection& section) {
  const kora::CVec2d origin(0, 0);
  if (section.shape == "circle") return createCircle(section.sizes[0], origin);
  // The axis (1, 0) lays the first radius along x.
  if (section.shape == "ellipse") return createEllipse(kora::CVec2d(1, 0), section.sizes[0], section.sizes[1], origin);
  return createRectangle(section.sizes[0], section.sizes[1], origin);
}

// An upright column on a centre, turned by rotation about it; a top
// section of the same shape makes it taper (CreateColumnBody).
class CColumnRecipe : public CElementRecipe {
 public:
  CColumnRecipe(const kora::CVec2d& centre, SSection bottomSection, std::unique_ptr<SSection> topSection,
                double rotation, double bottom, double top)
      : m_centre(centre),
        m_bottomSection(std::move(bottomSection)),
        m_topSection(std::move(topSection)),
        m_rotation(rotation),
        m_bottom(bottom),
        m_top(top) {}

  kora::CBody* Build(std::string& failure) const override {
    const std::unique_ptr<kora::CPolygon> bottom(SectionPolygon(m_bottomSection));
    // Null either because no top section was given or because its polygon failed. The condition
    // below tells the two apart, so that a failed top is not built as a straight column.
    const std::unique_ptr<kora::CPolygon> top(m_topSection ? SectionPolygon(*m_topSection) : nullptr);
    kora::CCoord3d frame;
    // The frame starts at the bottom level and the height is the difference: from 0.5 to 3.5 the
    // origin is at 0.5 and the height 3.
    frame.O = kora::CVec3d(0, 0, m_bottom);
    kora::CBody* body = bottom && (top || !m_topSection)
                            ? CreateColumnBody(bottom.get(), top.get(), kora::CVec2d(0, 0), m_centre, m_rotation,
                                               false, frame, m_top - m_bottom, true)
                            : nullptr;
    if (!body) failure = "the column body could not be built";
    return body;
  }

 private:
  kora::CVec2d m_centre;
  SSection m_bottomSection;
  // Null for a column with the same section throughout.
  std::unique_ptr<SSection> m_topSection;
  // In radians, as ReadDegrees returns it.
  double m_rotation;
  double m_bottom;
  double m_top;
};

SSection ReadSection(const CSceneField& field) {
  SSection section{{}, {0, 0}};
  const CSceneField value = field.OneOf({"rectangle", "circle", "ellipse"}, section.shape);
  if (section.shape == "circle") {
    section.sizes[0] = value.PositiveLength();
    return section;
  }
  const std::vector<CSceneField> sizes = value.Items();
  // The two reads below rely on Fail not returning.
  if (sizes.size() != 2) value.Fail(section.shape == "ellipse" ? "[radius along x, radius along y]" : "[width, depth]");
  section.sizes[0] = sizes[0].PositiveLength();
  section.sizes[1] = sizes[1].PositiveLength();
  return section;
}

}  // namespace

std::unique_ptr<CElementRecipe> ReadColumn(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "centre", "section", "topSection", "rotation", "bottom", "top"});
  const kora::CVec2d centre = element.Member("centre").Point();
  SSection section = ReadSection(element.Member("section"));
  std::unique_ptr<SSection> topSection;
  if (element.Has("topSection")) {
    const CSceneField field = element.Member("topSection");
    topSection = std::make_unique<SSection>(ReadSection(field));
    // Sizes may differ but not shapes: a circle may taper to a smaller circle, not to a rectangle.
    if (topSection->shape != section.shape) field.Fail("a top section of the shape of the section");
  }
  const double rotation = element.Has("rotation") ? ReadDegrees(element.Member("rotation")) : 0;
  const auto [bottom, top] = ReadBottomAndTop(element);
  return std::make_unique<CColumnRecipe>(centre, std::move(section), std::move(topSection), rotation, bottom, top);
}

}  // namespace tova_cli
