#include <cmath>

#include "ElementKinds.h"
#include "SceneCurves.h"
#include "kora/body/Body.h"
#include "kora/values/Pi.h"
#include "kora/values/Tolerance.h"
#include "tova/Polyhedron3d.h"

namespace tova_cli {
namespace {

// A stepped spiral flight about a centre (TovaPolyhedron3d::createSpiralFlight):
// from startAngle to endAngle (clockwise when it is the smaller), between
// the radii, in equal steps from bottom to top; a waist makes it a slab
// that deep under the steps, without one it is solid to the bottom.
class CSpiralFlightRecipe : public CElementRecipe {
 public:
  CSpiralFlightRecipe(const kora::CVec2d& centre, double innerRadius, double outerRadius, double startAngle,
                      double endAngle, double bottom, double top, int steps, double waist)
      : m_centre(centre),
        m_innerRadius(innerRadius),
        m_outerRadius(outerRadius),
        m_startAngle(startAngle),
        m_endAngle(endAngle),
        m_bottom(bottom),
        m_top(top),
        m_steps(steps),
        m_waist(waist) {}

  kora::CBody* Build(std::string& failure) const override {
    kora::CBody* body =
        TovaPolyhedron3d::createSpiralFlight(m_startAngle, m_endAngle, m_bottom, m_top, m_innerRadius, m_outerRadius,
                                             m_waist, m_steps, m_centre, m_waist > 0);
    if (!body) failure = "the spiral flight could not be built";
    return body;
  }

 private:
  kora::CVec2d m_centre;
  double m_innerRadius, m_outerRadius;
  double m_startAngle, m_endAngle;
  double m_bottom, m_top;
  int m_steps;
  double m_waist;
};

}  // namespace

std::unique_ptr<CElementRecipe> ReadSpiralFlight(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "centre", "innerRadius", "outerRadius", "startAngle", "endAngle", "bottom", "top",
                    "steps", "waist"});
  const kora::CVec2d centre = element.Member("centre").Point();
  const double inner = element.Member("innerRadius").PositiveLength();
  const CSceneField outerField = element.Member("outerRadius");
  const double outer = outerField.PositiveLength();
  if (!(outer - inner > kora::g_DistEpsilon)) outerField.Fail("an outer radius beyond the inner radius");
  const double start = element.Has("startAngle") ? ReadDegrees(element.Member("startAngle")) : 0;
  const CSceneField endField = element.Member("endAngle");
  const double end = ReadDegrees(endField);
  // The library builds no flight of a whole turn or more: its end would stand over its start.
  if (!(std::fabs(end - start) > kora::g_AngleEpsilon && std::fabs(end - start) < kora::kTwoPi - kora::g_AngleEpsilon))
    endField.Fail("an end angle less than a whole turn from the start angle, and apart from it");
  const auto [bottom, top] = ReadBottomAndTop(element);
  const int steps = element.Member("steps").WholeNumber(1, 1000);
  const double waist = element.Has("waist") ? element.Member("waist").NonNegativeLength() : 0;
  return std::make_unique<CSpiralFlightRecipe>(centre, inner, outer, start, end, bottom, top, steps, waist);
}

}  // namespace tova_cli
