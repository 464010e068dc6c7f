#pragma once
#include "SceneField.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Curve2d.h"

namespace tova_cli {

// A plan curve: {"line": [start, end]} or {"arc": [start, through, end]}.
kora::CRefPtr<kora::CCurve2d> ReadCurve(const CSceneField& field);

}  // namespace tova_cli
