/*
 * Builds one solid from an outline, an optional base body and the slope sections attached to the
 * outline's edges. createBody() drives a run: it checks the input, indexes the outline,
 * initialises the sections, then asks each for a body to add and a body to remove. The additions
 * are united with the base before the removals are subtracted. The set operations accept missing
 * operands, so callers need not test for them. The coedge index and the adopted polygons last for
 * one run.
 */
#include "tova/EdgeSlopeBuilder.h"

#include <vector>

#include "earthwork/detail/RunCounting.h"
#include "kora/body/Body.h"

using kora::CBody;
using kora::CPolygon;
using kora::CRefPtr;

namespace {

// The range frame lies this far below the outline plane, and range prisms
// are twice as high, so they reach well past any pit.
constexpr double kRangeDepth = 50000.0;
constexpr double kRangeHeight = 100000.0;

bool isPresent(const CBody* body) { return body && !body->IsEmpty(); }

// Set operations on bodies and polygons share their rules for missing operands.
template <class T, class Op>
T* uniteOrClone(T* a, T* b, const Op& unite) {
  if (a && b) return unite(a, b);
  // A lone operand is cloned so that the result can be released without touching the input.
  if (a) return a->Clone();
  if (b) return b->Clone();
  return nullptr;
}

template <class T, class Op>
T* subtractOrClone(T* a, T* b, const Op& subtract) {
  if (!a) return nullptr;
  // An empty b removes nothing, so the operation itself is skipped.
  if (!b || b->IsEmpty()) return a->Clone();
  return subtract(a, b);
}

}  // namespace

TovaEdgeSlopeBuilder::TovaEdgeSlopeBuilder() : m_posJudge(std::make_unique<kora::CPositionJudge>()) {}

// The judge keeps only a cache besides its tolerance, so a copy starts a fresh one.
TovaEdgeSlopeBuilder::TovaEdgeSlopeBuilder(const TovaEdgeSlopeBuilder& other)
    : m_bodyBuilder(other.m_bodyBuilder),
      m_boolOpr(other.m_boolOpr),
      m_boolOpr2d(other.m_boolOpr2d),
      m_splitOpr(other.m_splitOpr),
      m_posJudge(std::make_unique<kora::CPositionJudge>()),
      m_param(other.m_param),
      m_sections(other.m_sections),
      m_rangeCoord(other.m_rangeCoord),
      m_rangeHeight(other.m_rangeHeight),
      m_refVec(other.m_refVec) {
  // Polygons registered with or adopted by the other builder are not taken over.
  m_posJudge->SetDistEpsilon(other.m_posJudge->GetDistEpsilon());
}

TovaEdgeSlopeBuilder& TovaEdgeSlopeBuilder::operator=(const TovaEdgeSlopeBuilder& other) {
  if (this == &other) return *this;
  m_bodyBuilder = other.m_bodyBuilder;
  m_boolOpr = other.m_boolOpr;
  m_boolOpr2d = other.m_boolOpr2d;
  m_splitOpr = other.m_splitOpr;
  // Answers cached under the old tolerance must not outlive it.
  m_posJudge->ClearCache();
  m_posJudge->SetDistEpsilon(other.m_posJudge->GetDistEpsilon());
  m_param = other.m_param;
  m_sections = other.m_sections;
  m_rangeCoord = other.m_rangeCoord;
  m_rangeHeight = other.m_rangeHeight;
  m_refVec = other.m_refVec;
  return *this;
}

TovaEdgeSlopeBuilder::~TovaEdgeSlopeBuilder() = default;

void TovaEdgeSlopeBuilder::setDistEpsilon(double bodyEpsilon, double polygonEpsilon, double judgeEpsilon) {
  m_boolOpr.SetDistEpsilon(bodyEpsilon);
  // Section splits use the polygon tolerance too, so cutting and combining polygons agree on which
  // points coincide.
  m_boolOpr2d.SetDistEpsilon(polygonEpsilon);
  m_splitOpr.SetDistEpsilon(polygonEpsilon);
  m_posJudge->SetDistEpsilon(judgeEpsilon);
}

void TovaEdgeSlopeBuilder::registerPolygon(const CPolygon* polygon) { m_coedgeIndex.Add(polygon); }

void TovaEdgeSlopeBuilder::adoptPolygon(CPolygon* polygon) {
  if (!polygon) return;
  // Held here until endRun(). A polygon passed to registerPolygon() is not held, so its caller
  // must keep it alive that long.
  m_adopted.emplace_back(polygon);
  m_coedgeIndex.Add(polygon);
}

void TovaEdgeSlopeBuilder::endRun() {
  // The index goes first, so it never refers to an adopted polygon that has already been released.
  m_coedgeIndex.Clear();
  m_adopted.clear();
  m_posJudge->ClearCache();
}

bool TovaEdgeSlopeBuilder::acceptsInput(const ShapeParam& param, const SectionInfos* sections) const {
  const CPolygon* outline = param.outline;
  constexpr unsigned kBoundaryChecks = CPolygon::kCheckClosed | CPolygon::kCheckConnected |
                                       CPolygon::kCheckCurves | CPolygon::kCheckSelfContact;
  if (!outline || outline->IsEmpty() || !outline->IsValid(kBoundaryChecks)) return false;
  // A run without sections is valid and yields a copy of the base body, if there is one.
  if (!sections || sections->empty()) return true;
  // Sections are addressed as [loop][coedge] in step with the outline, so the counts must agree:
  // four outer edges and a three-edge hole need inner sizes 4 and 3.
  if (static_cast<int>(sections->size()) != outline->LoopCount()) return false;
  for (int i = 0; i < outline->LoopCount(); ++i)
    if (static_cast<int>((*sections)[i].size()) != outline->GetLoop(i)->CoedgeCount()) return false;
  return true;
}

CBody* TovaEdgeSlopeBuilder::createBody(ShapeParam* param, SectionInfos* sections) {
  if (!param || !acceptsInput(*param, sections)) return nullptr;
  m_param = param;
  m_sections = sections;
  // Drops whatever an earlier use left, including polygons registered before this call. The
  // outline must then be indexed before init(), because sections may look up coedges through the
  // builder while initialising.
  endRun();
  m_coedgeIndex.Add(param->outline);
  if (m_counting) m_counting->newRun();
  {
    StageScope building(this, Stage::kSection);
    init();
  }
  CBody* result = createAllBodys();
  endRun();
  StageScope finishing(this, Stage::kFinal);
  if (result) result->MergeFaces(0.0001, 0.00005, nullptr);
  return result;
}

void TovaEdgeSlopeBuilder::init() {
  m_refVec = m_param->useWorldUp ? CVec3d(0, 0, 1) : m_param->coord.Z;
  m_rangeCoord = m_param->coord;
  // With world up and an outline at height 0, the frame sits at -50000 and a prism 100000 high
  // ends at +50000, so it covers both sides of the outline plane.
  m_rangeCoord.O = m_param->coord.O - m_refVec * kRangeDepth;
  m_rangeCoord.Z = m_refVec;
  m_rangeHeight = kRangeHeight;
  if (!m_sections) return;
  const CPolygon* outline = m_param->outline;
  for (size_t i = 0; i < m_sections->size(); ++i) {
    const kora::CLoop* loop = outline->GetLoop(static_cast<int>(i));
    for (size_t j = 0; j < (*m_sections)[i].size(); ++j)
      for (TovaEdgeSlopeSection* section : (*m_sections)[i][j])
        if (section) section->init(this, loop->GetCoedge(static_cast<int>(j)));
  }
}

CBody* TovaEdgeSlopeBuilder::createAllBodys() {
  std::vector<CRefPtr<CBody>> adds, subs;
  if (m_sections) {
    StageScope building(this, Stage::kSection);
    for (auto& loop : *m_sections)
      for (auto& coedge : loop)
        for (TovaEdgeSlopeSection* section : coedge) {
          if (!section) continue;
          // Either call may give null; uniteBodies() skips missing and empty bodies.
          adds.push_back(section->createBody(true));
          subs.push_back(section->createBody(false));
        }
  }
  StageScope finishing(this, Stage::kFinal);
  CRefPtr<CBody> added = uniteBodies(adds);
  CRefPtr<CBody> removed = uniteBodies(subs);
  CRefPtr<CBody> result = uniteBody(m_param->baseBody, added);
  // Subtracting last lets one section's removal cut into material added by its neighbours. With
  // neither a base nor additions there is nothing to cut, and the result stays null.
  if (result && isPresent(removed)) {
    noteBoolean(1, result, removed);
    result = m_boolOpr.Subtract(result, removed, nullptr);
  }
  return result.release();
}

CBody* TovaEdgeSlopeBuilder::uniteBodies(const std::vector<CRefPtr<CBody>>& bodies) {
  // Unions of runs of consecutive bodies, merged like the digits of a binary
  // counter: each union meets an operand of about its own size.
  struct Run {
    CRefPtr<CBody> body;
    // A half-open index range into bodies. It can span absent ones, hence the presence test when a
    // refused union is retried body by body.
    size_t from, to;
  };
  std::vector<Run> runs;
  auto merge = [&] {
    // Copied, because pop_back() destroys the element.
    Run right = runs.back();
    runs.pop_back();
    Run& left = runs.back();
    if (CRefPtr<CBody> united = uniteBody(left.body, right.body)) {
      left.body = united;
    } else {
      // A union the kernel refuses leaves out the bodies it refuses, not the others.
      for (size_t i = right.from; i < right.to; ++i)
        if (isPresent(bodies[i]))
          if (CRefPtr<CBody> one = uniteBody(left.body, bodies[i])) left.body = one;
    }
    left.to = right.to;
  };
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (!isPresent(bodies[i])) continue;
    runs.push_back({bodies[i], i, i + 1});
    // A run is merged once the one after it spans at least as many indices. Five present bodies
    // give spans 1, then 2, then 2 and 1, then 4, then 4 and 1; the closing loop joins those last
    // two.
    while (runs.size() >= 2 && runs[runs.size() - 2].to - runs[runs.size() - 2].from <= runs.back().to - runs.back().from)
      merge();
  }
  while (runs.size() >= 2) merge();
  if (runs.empty()) return nullptr;
  // A body never united is still the caller's.
  CBody* only = runs.front().body;
  return only == bodies[runs.front().from].get() ? only->Clone() : runs.front().body.release();
}

CBody* TovaEdgeSlopeBuilder::uniteBody(CBody* a, CBody* b) {
  return uniteOrClone(a, b, [this](CBody* x, CBody* y) {
    // The code passed first is 0 for union, 1 for subtraction and 2 for intersection. Calls that
    // merely clone an operand are not noted.
    noteBoolean(0, x, y);
    return m_boolOpr.Unite(x, y, nullptr);
  });
}

CBody* TovaEdgeSlopeBuilder::subtractBody(CBody* a, CBody* b) {
  return subtractOrClone(a, b, [this](CBody* x, CBody* y) {
    noteBoolean(1, x, y);
    return m_boolOpr.Subtract(x, y, nullptr);
  });
}

CBody* TovaEdgeSlopeBuilder::intersectBody(CBody* a, CBody* b) {
  // Unlike in a union or subtraction, a missing operand gives null rather than a clone, since
  // nothing can be common to both.
  if (!a || !b) return nullptr;
  noteBoolean(2, a, b);
  return m_boolOpr.Intersect(a, b, nullptr);
}

CPolygon* TovaEdgeSlopeBuilder::unitePoly(CPolygon* a, CPolygon* b) {
  return uniteOrClone(a, b, [this](CPolygon* x, CPolygon* y) { return m_boolOpr2d.Unite(x, y); });
}

CPolygon* TovaEdgeSlopeBuilder::subtractPoly(CPolygon* a, CPolygon* b) {
  return subtractOrClone(a, b, [this](CPolygon* x, CPolygon* y) { return m_boolOpr2d.Subtract(x, y); });
}

CPolygon* TovaEdgeSlopeBuilder::intersectPoly(CPolygon* a, CPolygon* b) {
  return a && b ? m_boolOpr2d.Intersect(a, b) : nullptr;
}
