/*
 * Times a builder's run by stage and counts its cache hits, builds and boolean operations into a
 * RunStats that the caller owns. Counting exists only between setRunStats with a pointer and
 * setRunStats with null; without it the note methods and stage scopes do nothing. At any moment
 * one stage is running, and StageScope objects nest: each switches to its stage and hands the
 * clock back to the outer one when it ends.
 */
#include <chrono>

#include "earthwork/detail/RunCounting.h"
#include "tova/EdgeSlopeBuilder.h"

void TovaEdgeSlopeBuilder::setRunStats(RunStats* stats) {
  if (!stats) {
    m_counting.reset();
    return;
  }
  m_counting = std::make_unique<Counting>();
  // The pointer is kept, not a copy, so stats must outlive the counting. Totals are added to what
  // it already holds; nothing is zeroed here.
  m_counting->stats = stats;
  m_counting->since = std::chrono::steady_clock::now();
}

namespace {

double& secondsOf(TovaEdgeSlopeBuilder::RunStats& stats, TovaEdgeSlopeBuilder::Stage stage) {
  switch (stage) {
    case TovaEdgeSlopeBuilder::Stage::kSection:
      return stats.sectionSeconds;
    case TovaEdgeSlopeBuilder::Stage::kTrim:
      return stats.trimSeconds;
    case TovaEdgeSlopeBuilder::Stage::kFinal:
      break;
  }
  return stats.finalSeconds;
}

}  // namespace

TovaEdgeSlopeBuilder::Stage TovaEdgeSlopeBuilder::Counting::switchTo(Stage next) {
  const auto now = std::chrono::steady_clock::now();
  // The elapsed time goes to the stage that was running, so this must come before stage is
  // overwritten. With a trim scope inside a section scope, the time spent trimming counts as trim
  // and not as section too.
  secondsOf(*stats, stage) += std::chrono::duration<double>(now - since).count();
  since = now;
  const Stage previous = stage;
  stage = next;
  return previous;
}

TovaEdgeSlopeBuilder::StageScope::StageScope(TovaEdgeSlopeBuilder* builder, Stage stage)
    : m_builder(builder && builder->m_counting ? builder : nullptr), m_outer(stage) {
  if (m_builder) m_outer = m_builder->m_counting->switchTo(stage);
}

TovaEdgeSlopeBuilder::StageScope::~StageScope() {
  // m_counting is tested again because setRunStats(nullptr) may have dropped it while the scope
  // was open.
  if (m_builder && m_builder->m_counting) m_builder->m_counting->switchTo(m_outer);
}

void TovaEdgeSlopeBuilder::noteCache(const void* owner, int slot, bool hit) {
  if (!m_counting) return;
  RunStats& stats = *m_counting->stats;
  if (hit) {
    ++stats.cacheHits;
    return;
  }
  ++stats.built;
  // A miss on an owner and slot already in the set is a rebuild as well: two misses on the same
  // pair give built 2 and rebuilt 1.
  if (!m_counting->built.emplace(owner, slot).second) ++stats.rebuilt;
}

void TovaEdgeSlopeBuilder::noteBoolean(int op, CBody* a, CBody* b) {
  if (!m_counting) return;
  ++m_counting->stats->booleans;
  // The key is ordered, so the same operation on b and a counts as a new one. Holding both bodies
  // below keeps a freed address from being reused by another body and taken for a repeat.
  if (!m_counting->booleans.emplace(op, a, b).second) ++m_counting->stats->repeatedBooleans;
  m_counting->heldBodies.emplace_back(a);
  m_counting->heldBodies.emplace_back(b);
}

void TovaEdgeSlopeBuilder::noteCut(CBody* body, CPolygon* plan) {
  if (!m_counting) return;
  ++m_counting->stats->booleans;
  // Cuts share the set with noteBoolean under operation number 3, so a body and plan cut twice
  // count as one repeat.
  if (!m_counting->booleans.emplace(3, body, plan).second) ++m_counting->stats->repeatedBooleans;
  m_counting->heldBodies.emplace_back(body);
  m_counting->heldPlans.emplace_back(plan);
}
