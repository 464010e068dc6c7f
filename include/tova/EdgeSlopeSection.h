#pragma once
// The abstract section of the edge slope builder: what happens along one
// coedge of the outline (a slope, a berm, an extension, a profile added or
// removed). The builder initialises every section before it asks any for a
// body, so that each section can find its neighbours' sections in init.
#include "kora/body/Body.h"
#include "kora/core/RefPtr.h"
#include "kora/topology/Coedge.h"
#include "tova/Export.h"

class TovaEdgeSlopeBuilder;

class TOVA_API TovaEdgeSlopeSection {
 public:
  TovaEdgeSlopeSection() = default;
  TovaEdgeSlopeSection(const TovaEdgeSlopeSection&) = default;
  TovaEdgeSlopeSection& operator=(const TovaEdgeSlopeSection&) = default;
  virtual ~TovaEdgeSlopeSection();

  // The kind's code: 0 limit, 1 extend, 2 add, 3 subtract, 4 inner slope,
  // 5 outer slope, 6 outer place.
  virtual int id() const = 0;
  // Whether the section works on the inner side of the outline.
  virtual bool isInner() const = 0;
  // Above the outline plane (true) or below it.
  virtual bool isTop() const = 0;
  // Called once per run, before any body is asked for; the builder and the
  // coedge (of the builder's outline) outlive the run. The base keeps nothing.
  virtual void init(TovaEdgeSlopeBuilder* builder, kora::CCoedge* coedge);
  // The body the section adds (add true) or removes, cached by the kinds
  // that build one; the base builds nothing.
  virtual kora::CRefPtr<kora::CBody> createBody(bool add);
};
