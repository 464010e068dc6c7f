#pragma once
#include <functional>
#include <memory>

#include "SceneField.h"
#include "kora/core/RefPtr.h"
#include "kora/topology/Polygon.h"
#include "tova/EdgeSlopeSection.h"

namespace tova_cli {

// One section of a pit's coedge as read. The library's sections serve one
// run, so make gives a new one for every build.
struct SPitSection {
  std::function<std::unique_ptr<TovaEdgeSlopeSection>()> make;
  // The plan region an extension digs beside the outline; null for the other kinds.
  kora::CRefPtr<kora::CPolygon> extension;
};

// A section object {"kind": ..., ...} of the kinds listed in PitSections.cpp,
// or a CSceneError naming the place.
SPitSection ReadPitSection(const CSceneField& field);

}  // namespace tova_cli
