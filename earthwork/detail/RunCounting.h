#pragma once
// The builder's run stats while they are kept: the stage being timed and
// the operands seen, held so that their addresses stay theirs.
#include <chrono>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "kora/core/RefPtr.h"
#include "tova/EdgeSlopeBuilder.h"

struct TovaEdgeSlopeBuilder::Counting {
  RunStats* stats = nullptr;
  Stage stage = Stage::kFinal;
  std::chrono::steady_clock::time_point since;
  std::set<std::pair<const void*, int>> built;
  std::set<std::tuple<int, const void*, const void*>> booleans;
  std::vector<kora::CRefPtr<kora::CBody>> heldBodies;
  std::vector<kora::CRefPtr<kora::CPolygon>> heldPlans;

  // Charges the time since the last switch to the running stage, runs the
  // next one and returns the one it ran.
  Stage switchTo(Stage next);

  // Sections and operands belong to one run.
  void newRun() {
    stage = Stage::kFinal;
    since = std::chrono::steady_clock::now();
    built.clear();
    booleans.clear();
    heldBodies.clear();
    heldPlans.clear();
  }
};
