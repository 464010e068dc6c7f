/*
 * Supplies the geometry, the section lists and a recording section for edge slope tests. Polygons
 * and blocks come from plan rectangles, and a section list has one slot per coedge of each loop,
 * holding plain pointers. A builder run calls back into the sections, and FixedSection logs those
 * calls. The sections must stay alive for the run, which Pit ensures by owning them beside the
 * builder.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kernel/topology/TopologyFixtures.h"
#include "kora/body/ExtrudedBody.h"
#include "kora/core/RefPtr.h"
#include "tova/EdgeSlopeBuilder.h"
#include "tova/EdgeSlopeSection.h"

namespace earthwork_testing {

using kora::CBody;
using kora::CPolygon;
using kora::CRefPtr;
using kora::CVec2d;
using kora::CVec3d;

// The loop runs counterclockwise from (x0, y0): coedge 0 is the bottom side, 1 the right, 2 the
// top and 3 the left. Tests pick sides by these indices.
inline CRefPtr<CPolygon> Box2d(double x0, double y0, double x1, double y1) {
  return kora::testing::PolygonOf({kora::testing::Rectangle(x0, y0, x1, y1)});
}

// The plan rectangle extruded from z0 to z1 in the world frame.
inline CRefPtr<CBody> Block(double x0, double y0, double x1, double y1, double z0, double z1) {
  kora::CCoord3d frame;
  frame.O = CVec3d(0, 0, z0);
  return new kora::CExtrudedBody(frame, z1 - z0, Box2d(x0, y0, x1, y1), true);
}

// A section that hands out fixed bodies and records the order of calls.
class FixedSection : public TovaEdgeSlopeSection {
 public:
  // The log is not owned and may be null; a null body means there is nothing to add or subtract.
  FixedSection(CRefPtr<CBody> add, CRefPtr<CBody> sub, std::vector<char>* log) : m_add(add), m_sub(sub), m_log(log) {}
  int id() const override { return 2; }
  bool isInner() const override { return true; }
  bool isTop() const override { return false; }
  void init(TovaEdgeSlopeBuilder* builder, kora::CCoedge* coedge) override {
    m_builder = builder;
    m_coedge = coedge;
    if (m_log) m_log->push_back('i');
  }
  CRefPtr<CBody> createBody(bool add) override {
    if (m_log) m_log->push_back(add ? 'a' : 's');
    return add ? m_add : m_sub;
  }
  kora::CCoedge* coedge() const { return m_coedge; }
  TovaEdgeSlopeBuilder* builder() const { return m_builder; }

 private:
  CRefPtr<CBody> m_add, m_sub;
  std::vector<char>* m_log;
  TovaEdgeSlopeBuilder* m_builder = nullptr;
  kora::CCoedge* m_coedge = nullptr;
};

// One empty section list per coedge of the outline.
inline TovaEdgeSlopeBuilder::SectionInfos EmptySections(const CPolygon& outline) {
  // The counts must match the outline: a surplus loop, or a coedge too many or too few, makes the
  // builder's createBody return null.
  TovaEdgeSlopeBuilder::SectionInfos infos(outline.LoopCount());
  for (int i = 0; i < outline.LoopCount(); ++i) infos[i].resize(outline.GetLoop(i)->CoedgeCount());
  return infos;
}

// The outline, its builder run and the sections it owns.
struct Pit {
  CRefPtr<CPolygon> outline;
  TovaEdgeSlopeBuilder builder;
  TovaEdgeSlopeBuilder::ShapeParam param;
  TovaEdgeSlopeBuilder::SectionInfos infos;
  std::vector<std::unique_ptr<TovaEdgeSlopeSection>> owned;

  explicit Pit(CRefPtr<CPolygon> o) : outline(o), infos(EmptySections(*o)) { param.outline = outline; }
  template <class S>
  S* add(int coedge, S* section) {
    // The pit takes ownership and the list gets a plain pointer. Sections go to loop 0 only, so
    // coedge must be below that loop's count.
    owned.emplace_back(section);
    infos[0][coedge].push_back(section);
    return section;
  }
  CRefPtr<CBody> run() { return builder.createBody(&param, &infos); }
};

}  // namespace earthwork_testing
