#include "SceneCurves.h"

#include <cmath>

#include "kora/curves/Arc2d.h"
#include "kora/curves/Line2d.h"
#include "kora/values/Tolerance.h"

namespace tova_cli {

kora::CRefPtr<kora::CCurve2d> ReadCurve(const CSceneField& field) {
  std::string kind;
  const CSceneField points = field.OneOf({"line", "arc"}, kind);
  const std::vector<CSceneField> items = points.Items();
  std::vector<kora::CVec2d> p;
  for (const CSceneField& item : items) p.push_back(item.Point());
  if (kind == "line") {
    if (p.size() != 2 || p[0].Distance(p[1]) <= kora::g_DistEpsilon) points.Fail("two distinct points [start, end]");
    return kora::CRefPtr<kora::CCurve2d>(new kora::CLine2d(p[0], p[1]));
  }
  const double turn = p.size() == 3 ? (p[1] - p[0]).Cross(p[2] - p[1]) : 0;
  if (p.size() != 3 || !(std::fabs(turn) > kora::g_DistEpsilon * (p[1] - p[0]).Length()))
    points.Fail("three points [start, through, end] not on one line");
  return kora::CRefPtr<kora::CCurve2d>(new kora::CArc2d(p[0], p[1], p[2]));
}

}  // namespace tova_cli
