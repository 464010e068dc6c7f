/*
 * Builds a cap by extruding each layer's section into a prism, uniting the prisms from the bottom
 * up, and then subtracting one prism per opening. The running height z is carried from the first
 * loop into the second, where it is the height of the whole cap. Intermediate bodies sit in
 * CRefPtr holders, so an early return needs no cleanup of its own.
 */
#include "kora/archi/ColumnCapBuilder.h"

#include <memory>

#include "kora/archi/detail/Checks.h"
#include "kora/core/detail/ReportError.h"
#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/core/RefPtr.h"
#include "kora/topology/Polygon.h"

namespace kora {
namespace {

// The polygon moved in plan and standing on height z as a prism of the thickness.
CBody* Prism(const CPolygon& section, const CVec2d& offset, double z, double thickness) {
  // Move changes the polygon in place, so it works on a clone and the caller's section stays where
  // it was.
  std::unique_ptr<CPolygon> moved(section.Clone());
  if (!moved->Move(offset)) return nullptr;
  CCoord3d frame;
  frame.O = CVec3d(0, 0, z);
  return GBodyBuilder(true, true).ExtrudeBody(frame, moved.get(), CVec3d(0, 0, 1), thickness, nullptr);
}

}  // namespace

CBody* GColumnCapBuilder::CreateBody(const Layer* layers, int layerCount, const CVec2d& offset,
                                     CPolygon* const* openings, int openingCount) {
  const char* const name = "GColumnCapBuilder::CreateBody";
  if (!layers || layerCount < 1 || openingCount < 0 || (openingCount > 0 && !openings) ||
      !AllFinite({offset.x, offset.y}))
    return Failed(name, "layers or openings missing, or the offset not finite", nullptr);
  const CBooleanOperate boolean(true, true, true, true);
  CRefPtr<CBody> cap;
  double z = 0;
  for (int i = 0; i < layerCount; ++i) {
    const Layer& layer = layers[i];
    if (!layer.section || !AllFinite({layer.thickness}) || !Positive(layer.thickness))
      return Failed(name, "a layer without section or of no thickness", nullptr);
    CRefPtr<CBody> prism(Prism(*layer.section, offset, z, layer.thickness));
    if (!prism) return nullptr;
    z += layer.thickness;
    // The first prism has nothing to unite with and becomes the cap itself.
    cap = cap ? CRefPtr<CBody>(boolean.Unite(cap.get(), prism.get(), nullptr)) : prism;
    if (!cap) return nullptr;
  }
  // With layers 0.2 and 0.3 thick, z is now 0.5, so each hole runs from -1 to 1.5.
  for (int i = 0; i < openingCount; ++i) {
    if (!openings[i]) return Failed(name, "a null opening", nullptr);
    // Beyond both ends, so that no face of the cut lies on the cap's.
    CRefPtr<CBody> hole(Prism(*openings[i], offset, -1, z + 2));
    if (!hole) return nullptr;
    cap = boolean.Subtract(cap.get(), hole.get(), nullptr);
    if (!cap || cap->IsEmpty()) return nullptr;
  }
  return cap.release();
}

}  // namespace kora
