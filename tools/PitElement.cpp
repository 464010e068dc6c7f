#include <algorithm>
#include <cmath>

#include "ElementKinds.h"
#include "PitSections.h"
#include "SceneCurves.h"
#include "kora/body/BooleanOperate.h"
#include "kora/body/Face.h"
#include "kora/region/BooleanOperate2D.h"
#include "tova/EdgeSlopeBuilder.h"
#include "tova/Polyhedron3d.h"

namespace tova_cli {
namespace {

using Polygon = kora::CRefPtr<kora::CPolygon>;
using Body = kora::CRefPtr<kora::CBody>;

// An upright prism of a plan region from bottom up by height: the base
// body and the pit's envelope.
Body Prism(const Polygon& region, double bottom, double height) {
  Polygon copy(region->Clone());
  return Body(TovaPolyhedron3d::createColumn(copy.get(), bottom, height));
}

// A foundation pit: the edge slope builder's body of soil that stays
// (slopes, berms, the base body) for an outline depth deep, with the
// sections of each coedge.
class CPitRecipe : public CElementRecipe {
 public:
  CPitRecipe(Polygon outline, double level, double depth, std::vector<std::vector<SPitSection>> sections,
             Polygon base, double baseBottom, double baseTop)
      : m_outline(std::move(outline)),
        m_level(level),
        m_depth(depth),
        m_sections(std::move(sections)),
        m_base(std::move(base)),
        m_baseBottom(baseBottom),
        m_baseTop(baseTop) {}

  kora::CBody* Build(std::string& failure) const override {
    TovaEdgeSlopeBuilder builder;
    std::vector<std::unique_ptr<TovaEdgeSlopeSection>> owned;
    TovaEdgeSlopeBuilder::SectionInfos infos(1, std::vector<std::vector<TovaEdgeSlopeSection*>>(m_sections.size()));
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
      for (const SPitSection& section : m_sections[i]) {
        owned.push_back(section.make());
        infos[0][i].push_back(owned.back().get());
      }
    }
    Polygon outline(m_outline->Clone());
    const Body base = m_base ? Prism(m_base, m_baseBottom, m_baseTop - m_baseBottom) : Body();
    TovaEdgeSlopeBuilder::ShapeParam param;
    param.coord.O = kora::CVec3d(0, 0, m_level);
    param.outline = outline.get();
    param.baseBody = base.get();
    kora::CBody* body = builder.createBody(&param, &infos);
    if (!body || body->IsEmpty()) {
      kora::Free(body);
      failure = "the pit body could not be built (do its sections yield anything?)";
      return nullptr;
    }
    return body;
  }

  // The excavation is the envelope (the outline and the regions the
  // extensions dig, over the depth) less the soil body; its level faces
  // facing down at the pit bottom are the bottom, and every face that is
  // not level is a slope (or a cut face) that protection covers. The fill
  // is the soil body outside the envelope: embankments and bunds.
  std::vector<SQuantity> Quantities(const kora::CBody& body) const override {
    const kora::CBooleanOperate2D plan;
    Polygon envelope(m_outline->Clone());
    for (const std::vector<SPitSection>& coedge : m_sections)
      for (const SPitSection& section : coedge)
        if (section.extension) envelope = Polygon(plan.Unite(envelope, section.extension));
    const Body prism = envelope ? Prism(envelope, m_level - m_depth, m_depth) : Body();
    const Body excavation(prism ? kora::CBooleanOperate(true, true, true, true).Subtract(prism, &body, nullptr)
                                : nullptr);
    double bottom = 0, slopes = 0;
    const double bottomLevel = m_level - m_depth;
    if (excavation) {
      for (const kora::CRefPtr<kora::CFace>& face : excavation->GetFaces()) {
        const kora::CVec3d normal = face->Normal();
        const bool level = face->IsPlane() && std::fabs(normal.z) > 1 - 1e-9;
        if (!level)
          slopes += face->Area();
        else if (normal.z < 0 && std::fabs(face->Box().max.z - bottomLevel) < 1e-3)
          bottom += face->Area();
      }
    }
    const double unknown = std::nan("");
    // What the soil body fills of the envelope; the rest of it lies outside (the difference is noise when none does).
    const double inside = excavation ? prism->Volume() - excavation->Volume() : 0;
    const Body base = m_base ? Prism(m_base, m_baseBottom, m_baseTop - m_baseBottom) : Body();
    return {{"excavation_volume", "excavation", excavation ? excavation->Volume() : unknown, 3},
            {"bottom_area", "pit bottom", excavation ? bottom : unknown, 2},
            {"slope_area", "slopes", excavation ? slopes : unknown, 2},
            {"fill_volume", "fill outside", excavation ? std::max(0.0, body.Volume() - inside) : unknown, 3},
            {"base_volume", "base body", base ? base->Volume() : 0, 3}};
  }

 private:
  Polygon m_outline;
  double m_level;
  double m_depth;
  std::vector<std::vector<SPitSection>> m_sections;
  Polygon m_base;
  double m_baseBottom;
  double m_baseTop;
};

}  // namespace

std::unique_ptr<CElementRecipe> ReadPit(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "outline", "level", "depth", "sections", "base"});
  const CSceneField outlineField = element.Member("outline");
  Polygon outline = ReadOutline(outlineField, ECurveKinds::kLinesAndArcs, EOutlineTurn::kCounterClockwise);
  const double level = element.Has("level") ? element.Member("level").Length() : 0;
  const double depth = element.Member("depth").PositiveLength();
  const CSceneField sectionsField = element.Member("sections");
  const std::vector<CSceneField> lists = sectionsField.Items();
  const std::size_t curves = outlineField.Items().size();
  if (lists.size() != curves)
    sectionsField.Fail("one list of sections per outline curve (" + std::to_string(curves) + ")");
  std::vector<std::vector<SPitSection>> sections(curves);
  for (std::size_t i = 0; i < curves; ++i)
    for (const CSceneField& item : lists[i].Items()) sections[i].push_back(ReadPitSection(item));
  Polygon base;
  double baseBottom = 0, baseTop = 0;
  if (element.Has("base")) {
    const CSceneField field = element.Member("base");
    field.OnlyKeys({"outline", "bottom", "top"});
    base = ReadOutline(field.Member("outline"), ECurveKinds::kLinesAndArcs, EOutlineTurn::kEither);
    const SLevels levels = ReadBottomAndTop(field);
    baseBottom = levels.bottom;
    baseTop = levels.top;
  }
  return std::make_unique<CPitRecipe>(std::move(outline), level, depth, std::move(sections), std::move(base),
                                      baseBottom, baseTop);
}

}  // namespace tova_cli
