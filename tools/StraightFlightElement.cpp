#include "ElementKinds.h"
#include "SceneCurves.h"
#include "kora/body/Body.h"
#include "tova/Polyhedron3d.h"

namespace tova_cli {
namespace {

// A straight flight over a trapezoid plan (TovaPolyhedron3d::createTrapezoidFlight):
// four lines whose first (the foot) and third (the head) are parallel, in
// equal steps from bottom to top; a waist makes it a slab that deep under
// the steps, without one it is solid to the bottom.
class CStraightFlightRecipe : public CElementRecipe {
 public:
  CStraightFlightRecipe(kora::CRefPtr<kora::CPolygon> plan, double bottom, double top, int steps, double waist)
      : m_plan(std::move(plan)), m_bottom(bottom), m_top(top), m_steps(steps), m_waist(waist) {}

  kora::CBody* Build(std::string& failure) const override {
    kora::CRefPtr<kora::CPolygon> plan(m_plan->Clone());
    kora::CBody* body = TovaPolyhedron3d::createTrapezoidFlight(plan.get(), m_steps, m_bottom, m_top, m_waist, true);
    if (!body) failure = "the straight flight could not be built (are the plan's first and third lines parallel?)";
    return body;
  }

 private:
  kora::CRefPtr<kora::CPolygon> m_plan;
  double m_bottom, m_top;
  int m_steps;
  double m_waist;
};

}  // namespace

std::unique_ptr<CElementRecipe> ReadStraightFlight(const CSceneField& element) {
  element.OnlyKeys({"name", "kind", "plan", "bottom", "top", "steps", "waist"});
  const CSceneField planField = element.Member("plan");
  kora::CRefPtr<kora::CPolygon> plan =
      ReadOutline(planField, ECurveKinds::kLinesAndArcs, EOutlineTurn::kCounterClockwise);
  bool lines = plan->GetLoop(0)->CoedgeCount() == 4;
  for (int i = 0; lines && i < 4; ++i) lines = plan->GetLoop(0)->GetCurve(i)->Type() == kora::CCurve2d::kLine;
  if (!lines) planField.Fail("a plan of four lines");
  const auto [bottom, top] = ReadBottomAndTop(element);
  const int steps = element.Member("steps").WholeNumber(1, 1000);
  const double waist = element.Has("waist") ? element.Member("waist").NonNegativeLength() : 0;
  return std::make_unique<CStraightFlightRecipe>(std::move(plan), bottom, top, steps, waist);
}

}  // namespace tova_cli
