/*
 * Maps the kind names of a scene to the functions that read them; a new kind needs its reader
 * declared and listed here.
 */
#include "ElementKinds.h"

namespace tova_cli {

const std::vector<SElementKind>& ElementKinds() {
  static const std::vector<SElementKind> kinds = {
      {"wall", ReadWall},
      {"column", ReadColumn},
      {"slab", ReadSlab},
      {"dome", ReadDome},
      {"spiralFlight", ReadSpiralFlight},
      {"straightFlight", ReadStraightFlight},
      {"pit", ReadPit},
      {"section", ReadPlanSection},
  };
  return kinds;
}

}  // namespace tova_cli
