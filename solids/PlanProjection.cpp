// The plan outline of a body: the union of what its upward faces cover.
#include <memory>
#include <vector>

#include "foundation/Compare.h"
#include "kora/body/BodyTriangles.h"
#include "kora/body/PolyhedronBody.h"
#include "kora/curves/Line2d.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/values/Tolerance.h"
#include "tova/ElementBodies.h"

using namespace kora;

namespace {

using PolygonPtr = std::unique_ptr<CPolygon>;

// Drops z and joins each point to the next; the modulo joins the last point back to the first,
// which closes the loop.
void addPlanLoop(CPolygon& polygon, const std::vector<CVec3d>& points) {
  CLoop* loop = polygon.NewLoop();
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const CVec3d& p = points[i];
    const CVec3d& q = points[(i + 1) % n];
    loop->AddCurve(new CLine2d(CVec2d(p.x, p.y), CVec2d(q.x, q.y)));
  }
}

// Pairs united level by level, so that no piece is united with a growing
// result again and again.
CPolygon* uniteAll(std::vector<PolygonPtr>& pieces, const CBooleanOperate2D& boolean) {
  // A body without upward faces thus has no outline, and the caller gets null.
  if (pieces.empty()) return nullptr;
  while (pieces.size() > 1) {
    // Each round halves the count, so five pieces become three, then two, then one.
    std::vector<PolygonPtr> next;
    next.reserve((pieces.size() + 1) / 2);
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
      PolygonPtr united(boolean.Unite(pieces[i].get(), pieces[i + 1].get()));
      // One failed union gives up the whole outline instead of returning one with a part left out.
      if (!united) return nullptr;
      next.push_back(std::move(united));
    }
    // The piece without a partner moves up to the next round unchanged.
    if (pieces.size() % 2 == 1) next.push_back(std::move(pieces.back()));
    pieces.swap(next);
  }
  return pieces.front().release();
}

void upwardFaces(const CPolyhedronBody& body, std::vector<PolygonPtr>& pieces) {
  for (const CPolyFace& face : body.PolyFaces()) {
    // Upright and downward faces are skipped: the first have no plan area, and the second would
    // only repeat what lies above them in a closed body.
    if (tova::detail::compareWithTolerance(face.normal.z, 0, g_DistEpsilon) <= 0) continue;
    auto piece = std::make_unique<CPolygon>();
    // All loops of a face go into one polygon, so inner loops stay with their outer one.
    for (const auto& loop : face.loops) addPlanLoop(*piece, loop);
    pieces.push_back(std::move(piece));
  }
}

void upwardTriangles(const CBody& body, std::vector<PolygonPtr>& pieces) {
  const CBodyTriangles triangles(&body, 50, 0.3490658503988659, 0);
  std::vector<CVec3d> corners(3);
  for (int i = 0; i < triangles.TriangleCount(); ++i) {
    triangles.GetTriangle(i, corners[0], corners[1], corners[2]);
    const CVec3d u = corners[1] - corners[0], v = corners[2] - corners[0];
    // Twice the signed plan area, positive when the corners run counterclockwise from above.
    // (0,0), (1,0), (0,1) give 1 and are kept; the reverse order gives -1, and a triangle seen
    // edge-on gives 0.
    if (!(u.x * v.y - u.y * v.x > 0)) continue;
    auto piece = std::make_unique<CPolygon>();
    addPlanLoop(*piece, corners);
    pieces.push_back(std::move(piece));
  }
}

}  // namespace

// The hint only chooses the method; its shape does not enter the result. The tolerance serves the
// unions, while the face test keeps g_DistEpsilon.
CPolygon* GetBodyProjectiveXYPoly(CBody* body, CPolygon* hint, double tolerance) {
  if (!body) return nullptr;
  CBooleanOperate2D boolean;
  boolean.SetDistEpsilon(tolerance);
  std::vector<PolygonPtr> pieces;
  // A missing or curved hint leads to the triangles, and so does a body that yields no polyhedron.
  std::unique_ptr<CPolyhedronBody> polyhedron(hint && hint->IsOnlyLines() ? body->CreatePolyhedronBody() : nullptr);
  if (polyhedron)
    upwardFaces(*polyhedron, pieces);
  else
    upwardTriangles(*body, pieces);
  return uniteAll(pieces, boolean);
}
