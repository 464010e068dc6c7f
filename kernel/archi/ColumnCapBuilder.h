#pragma once
#include "kora/core/Export.h"
#include "kora/values/Vec2.h"

namespace kora {

class CBody;
class CPolygon;

// Column caps (capitals, drop heads, plinths) built of stacked layers.
class KORA_API GColumnCapBuilder {
 public:
  // One layer: its plan section and how thick it is.
  struct Layer {
    double thickness = 0;
    CPolygon* section = nullptr;
  };

  // The layers stacked upward from z = 0 in the world frame, in array order:
  // layer i is the prism of its section (moved by offset in plan) from the
  // top of layer i − 1 up by its thickness; the prisms are united. Each of
  // the openingCount openings (plan polygons, moved by offset as well) is
  // cut through the whole cap. A new body with no reference held, or null
  // for no layer, a null or invalid section or opening, a thickness not
  // above g_DistEpsilon, a non-finite offset, or openings that remove
  // everything. openings may be null when openingCount is 0.
  //
  //   ┌──────────┐   layer 1 (e.g. the wide head)
  //   └─┐      ┌─┘
  //     │      │     layer 0 (e.g. the neck), standing on z = 0
  //     └──────┘
  static CBody* CreateBody(const Layer* layers, int layerCount, const CVec2d& offset, CPolygon* const* openings,
                           int openingCount);
};

}  // namespace kora
