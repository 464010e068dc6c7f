#include "ElementKinds.h"
#include "SceneCurves.h"
#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Tolerance.h"

namespace tova_cli {
namespace {

// A flat slab: the outline extruded upward from bottom by thickness.
class CSlabRecipe : public CElementRecipe {
 public:
  CSlabRecipe(kora::CRefPtr<kora::CPolygon> outline, double bottom, double thickness)
      : m_outline(std::move(outline)), m_bottom(bottom), m_thickness(thickness) {}

  kora::CBody* Build(std::string& failure) const override {
    const kora::GBodyBuilder builder(true, true);
    kora::CCoord3d frame;
    frame.O = kora::CVec3d(0, 0, m_bottom);
    kora::CRefPtr<kora::CPolygon> outline(m_outline->Clone());
    kora::CBody* body = builder.ExtrudeBody(frame, outline.get(), kora::CVec3d(0, 0, 1), m_thickness, nullptr);
    if (!body) failure = "the slab body could not be built";
    return body;
  }

 private:
  kora::CRefPtr<kora::CPolygon> m_outline;
  double m_bottom;
  double m_thickness;
};

// The outline as one closed loop, counter-clockwise; each curve must start
// where the one before it ends.
kora::CRefPtr<kora::CPolygon> ReadOutline(const CSceneField& field) {
  const std::vector<CSceneField> items = field.Items();
  if (items.empty()) field.Fail("an outline of at least one curve");
  kora::CRefPtr<kora::CLoop> loop(new kora::CLoop);
  for (std::size_t i = 0; i < items.size(); ++i) {
    kora::CRefPtr<kora::CCurve2d> curve = ReadCurve(items[i]);
    if (i > 0 && curve->StartPoint().Distance(loop->EndPoint()) > kora::g_DistEpsilon)
      items[i].Fail("a curve starting where the one before it ends");
    loop->AddCurve(curve.get(), true);
  }
  if (loop->EndPoint().Distance(loop->StartPoint()) > kora::g_DistEpsilon)
    items.back().Fail("a closed outline: its last curve ending where the first starts");
  if (loop->Area() < 0) loop->Reverse();
  kora::CRefPtr<kora::CPolygon> polygon(new kora::CPolygon);
  polygon->AddLoop(loop.get(), true);
  if (!polygon->IsValid()) field.Fail("an outline that does not cross or touch itself and encloses an area");
  return polygon;
}

}  // namespace

std::unique_ptr<CElementRecipe> ReadSlab(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "outline", "bottom", "thickness"});
  kora::CRefPtr<kora::CPolygon> outline = ReadOutline(element.Member("outline"));
  const double bottom = element.Member("bottom").Length();
  const double thickness = element.Member("thickness").PositiveLength();
  return std::make_unique<CSlabRecipe>(std::move(outline), bottom, thickness);
}

}  // namespace tova_cli
