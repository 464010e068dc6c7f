#pragma once
// The section kinds of the edge slope builder. Each keeps the builder and
// the coedge given to init, finds its partners on the neighbouring coedges
// there, builds its bodies on first request and hands the cache out later.
// A section serves one run: make new ones for the next createBody.
#include "kora/body/Body.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Curve3d.h"
#include "kora/topology/Coedge.h"
#include "kora/topology/Polygon.h"
#include "tova/EdgeSlopeBuilder.h"
#include "tova/EdgeSlopeSection.h"
#include "tova/Export.h"

// Where an add or subtract profile of a neighbour ends at the shared corner.
class TOVA_API TovaEdgeSlopeLimitSection : public TovaEdgeSlopeSection {
 public:
  TovaEdgeSlopeLimitSection(bool isTop, double limitDist) : m_isTop(isTop), m_limitDist(limitDist) {}
  int id() const override { return 0; }
  bool isInner() const override { return true; }
  bool isTop() const override { return m_isTop; }
  double limitDist() const { return m_limitDist; }

 private:
  bool m_isTop;
  double m_limitDist;
};

// The outline moved outward at this coedge by extendDist() (working space
// beside a foundation); slopePoly() is the extended outline. It builds
// nothing itself: its neighbours' slopes end on the extension and lose the
// part above (top) or below its slope face.
class TOVA_API TovaEdgeSlopeExtendSection : public TovaEdgeSlopeSection {
 public:
  TovaEdgeSlopeExtendSection(bool isTop, double extendDist, double angle, kora::CRefPtr<kora::CPolygon> slopePoly,
                             double midHeight, double midAngle)
      : m_isTop(isTop), m_extendDist(extendDist), m_angle(angle), m_slopePoly(slopePoly), m_midHeight(midHeight),
        m_midAngle(midAngle) {}
  int id() const override { return 1; }
  bool isInner() const override { return false; }
  bool isTop() const override { return m_isTop; }
  // Finds the coedge of slopePoly on the own coedge; without one the extension is 0.
  void init(TovaEdgeSlopeBuilder* builder, kora::CCoedge* coedge) override;
  double extendDist() const { return m_extendDist; }
  double angle() const { return m_angle; }
  kora::CPolygon* slopePoly() const { return m_slopePoly; }
  double midHeight() const { return m_midHeight; }
  double midAngle() const { return m_midAngle; }
  // The neighbours' curves as the extension's offset leaves them (once per run).
  void calcAdjExtendCurve();
  // −extendDist, or 0 when the neighbour's adjusted curve does not leave
  // the extended outline (positions 0, 2, 4): no extension on that side.
  double getExtendDist(bool fromPrevious);
  // The wedge of a neighbour's slope of height h beyond the extension's face; cached per height.
  kora::CRefPtr<kora::CBody> createTrimBody(double h);

 private:
  bool m_isTop;
  double m_extendDist, m_angle;
  kora::CRefPtr<kora::CPolygon> m_slopePoly;
  double m_midHeight, m_midAngle;
  TovaEdgeSlopeBuilder* m_builder = nullptr;
  kora::CCoedge* m_coedge = nullptr;
  kora::CCoedge* m_twinCoedge = nullptr;
  double m_lastTrimHeight = 0;
  kora::CRefPtr<kora::CBody> m_trimBody;
  kora::CRefPtr<kora::CCurve2d> m_prevAdjCurve, m_nextAdjCurve;
};

// A slope inside the outline: a berm of width() at height() (above the
// outline plane for top, below it otherwise), then the slope face at
// angle() from the horizontal. Partners are inner slopes on the neighbours.
class TOVA_API TovaEdgeSlopeInnerSlopeSection : public TovaEdgeSlopeSection {
 public:
  TovaEdgeSlopeInnerSlopeSection(bool isTop, bool relatesExtend, double width, double height, double angle)
      : m_isTop(isTop), m_relatesExtend(relatesExtend), m_width(width), m_height(height), m_angle(angle) {}
  int id() const override { return 4; }
  bool isInner() const override { return true; }
  bool isTop() const override { return m_isTop; }
  void init(TovaEdgeSlopeBuilder* builder, kora::CCoedge* coedge) override;
  // The slope (add true), cached; null for the subtract request.
  kora::CRefPtr<kora::CBody> createBody(bool add) override;
  // The wedge beyond this slope's face up to height h, which a partner at a
  // right turn removes from its own body. Cached.
  kora::CRefPtr<kora::CBody> createTrimBody(double h);

  double width() const { return m_width; }
  double height() const { return m_height; }
  double angle() const { return m_angle; }
  // How far into the outline the slope reaches (computed in init).
  double offsetDist() const { return m_offsetDist; }
  // Finite, non-negative width and height and an angle in (0, π/2].
  bool isSound() const;

 protected:
  bool isRelated(TovaEdgeSlopeSection* other) const;
  double getSectionOffset(TovaEdgeSlopeSection* other) const;
  void doTrim(TovaEdgeSlopeSection* other, int angleType);

 private:
  double depth() const;

  bool m_isTop;
  bool m_relatesExtend;
  double m_width, m_height, m_angle;
  double m_offsetDist = 0;
  TovaEdgeSlopeBuilder* m_builder = nullptr;
  kora::CCoedge* m_coedge = nullptr;
  TovaEdgeSlopeSection* m_prevRelated = nullptr;
  TovaEdgeSlopeSection* m_nextRelated = nullptr;
  kora::CRefPtr<kora::CBody> m_body;
  kora::CRefPtr<kora::CBody> m_trimBody;
  int m_startAngleType = 0, m_endAngleType = 0;
  bool m_prevIsInnerSlope = false, m_nextIsInnerSlope = false;
};

// A profile drawn in the section plane and swept along the coedge, cut to
// the coedge's strip; the miss polygons are the parts a partner removes at
// the shared corner. The add and subtract kinds share all of it.
class TOVA_API TovaEdgeSlopeProfileSection : public TovaEdgeSlopeSection {
 public:
  TovaEdgeSlopeProfileSection(kora::CRefPtr<kora::CPolygon> section, kora::CRefPtr<kora::CPolygon> leftMiss,
                              kora::CRefPtr<kora::CPolygon> rightMiss, bool isInner, bool isTop, bool relatesLimit,
                              bool relatesExtend)
      : m_section(section), m_leftMiss(leftMiss), m_rightMiss(rightMiss), m_isInner(isInner), m_isTop(isTop),
        m_relatesLimit(relatesLimit), m_relatesExtend(relatesExtend) {}
  bool isInner() const override { return m_isInner; }
  bool isTop() const override { return m_isTop; }
  void init(TovaEdgeSlopeBuilder* builder, kora::CCoedge* coedge) override;
  virtual kora::CPolygon* section() { return m_section; }
  kora::CPolygon* leftMiss() const { return m_leftMiss; }
  kora::CPolygon* rightMiss() const { return m_rightMiss; }
  // The section's reach: its box's maximum x for an inner profile, minimum x otherwise.
  double width() const;

 protected:
  bool isRelated(TovaEdgeSlopeSection* other) const;
  double getSectionOffset(TovaEdgeSlopeSection* other) const;
  void initRangeBody();
  // The profile (or miss polygon, grown by up and down) swept and cut to the strip.
  kora::CRefPtr<kora::CBody> sweepInRange(kora::CPolygon* profile);
  // The profile body built once and trimmed by both partners.
  kora::CRefPtr<kora::CBody> profileBody();
  virtual void doTrim(TovaEdgeSlopeSection* other, int angleType) = 0;
  // What an extension partner at a left turn takes off the profile body.
  kora::CRefPtr<kora::CBody> extendTrimBody(TovaEdgeSlopeSection* other, int angleType);

  kora::CRefPtr<kora::CPolygon> m_section, m_leftMiss, m_rightMiss;
  bool m_isInner, m_isTop, m_relatesLimit, m_relatesExtend;
  TovaEdgeSlopeBuilder* m_builder = nullptr;
  kora::CCoedge* m_coedge = nullptr;
  kora::CRefPtr<kora::CCurve3d> m_pathCurve;
  int m_startAngleType = 0, m_endAngleType = 0;
  TovaEdgeSlopeSection* m_prevRelated = nullptr;
  TovaEdgeSlopeSection* m_nextRelated = nullptr;
  kora::CRefPtr<kora::CBody> m_body, m_rangeBody, m_leftTrimBody, m_rightTrimBody;
};

// A profile added along the coedge (a ramp's fill, a bund).
class TOVA_API TovaEdgeSlopeAddSection : public TovaEdgeSlopeProfileSection {
 public:
  using TovaEdgeSlopeProfileSection::TovaEdgeSlopeProfileSection;
  int id() const override { return 2; }
  kora::CRefPtr<kora::CBody> createBody(bool add) override;
  kora::CRefPtr<kora::CBody> createLeftTrimBody();
  kora::CRefPtr<kora::CBody> createRightTrimBody();

 protected:
  void doTrim(TovaEdgeSlopeSection* other, int angleType) override;

 private:
  kora::CRefPtr<kora::CBody> missBody(kora::CPolygon* miss, kora::CRefPtr<kora::CBody>& cache, int slot);
};

// A profile removed along the coedge (a ramp cut into a slope). Its
// subtraction comes after every addition of the run.
class TOVA_API TovaEdgeSlopeSubSection : public TovaEdgeSlopeProfileSection {
 public:
  using TovaEdgeSlopeProfileSection::TovaEdgeSlopeProfileSection;
  int id() const override { return 3; }
  kora::CRefPtr<kora::CBody> createBody(bool add) override;
  // The miss polygon grown by up above its box and down below it; cached
  // only when both are zero.
  kora::CRefPtr<kora::CBody> createLeftTrimBody(double up, double down);
  kora::CRefPtr<kora::CBody> createRightTrimBody(double up, double down);

 protected:
  void doTrim(TovaEdgeSlopeSection* other, int angleType) override;

 private:
  kora::CRefPtr<kora::CBody> grownTrimBody(kora::CPolygon* miss, kora::CRefPtr<kora::CBody>& cache, double up,
                                           double down);
};

// A slope outside the outline, inside slopePoly() (the region beyond the
// coedge that the slope may take). A bottom slope stands on the outline
// plane and rises away from the outline: a berm of width(), then the face
// at angle(); a top one hangs from the plane. The heights and angles of
// the ground at the start corner, along the coedge and at the end corner
// say how high the slope reaches and how the ground inclines (level ground:
// angle 0). Partners are outer slopes on the neighbours: their slopes meet
// at the shared corner without gap or overlap: each ends square there and
// a corner body fills the convex corner between the ends.
class TOVA_API TovaEdgeSlopeOuterSlopeSection : public TovaEdgeSlopeSection {
 public:
  TovaEdgeSlopeOuterSlopeSection(bool isTop, double width, double angle, kora::CRefPtr<kora::CPolygon> slopePoly,
                                 double startHeight, double startAngle, double midHeight, double midAngle,
                                 double endHeight, double endAngle)
      : m_isTop(isTop), m_width(width), m_angle(angle), m_slopePoly(slopePoly), m_startHeight(startHeight),
        m_startAngle(startAngle), m_midHeight(midHeight), m_midAngle(midAngle), m_endHeight(endHeight),
        m_endAngle(endAngle) {}
  int id() const override { return 5; }
  bool isInner() const override { return false; }
  bool isTop() const override { return m_isTop; }
  // Finds the coedge of slopePoly on the own coedge, the partners and the
  // height and reach the slope has on its ground.
  void init(TovaEdgeSlopeBuilder* builder, kora::CCoedge* coedge) override;
  // The slope along the coedge with the corner body at its end (add true),
  // cached; null for the subtract request.
  kora::CRefPtr<kora::CBody> createBody(bool add) override;
  // The wedge beyond this slope's face over its strip. Cached. Also after
  // the run, while the run's shape parameter and outline live.
  kora::CRefPtr<kora::CBody> createTrimBody();
  // The slope along the coedge, wrapped round corners without a partner. Cached.
  kora::CRefPtr<kora::CBody> createCoedgeBody();
  // The slope round the end corner towards an outer slope partner of the
  // same height, between the square ends of the two slopes. Cached.
  kora::CRefPtr<kora::CBody> createCornerBody();

  double width() const { return m_width; }
  double angle() const { return m_angle; }
  kora::CPolygon* slopePoly() const { return m_slopePoly; }
  double startHeight() const { return m_startHeight; }
  double startAngle() const { return m_startAngle; }
  double midHeight() const { return m_midHeight; }
  double midAngle() const { return m_midAngle; }
  double endHeight() const { return m_endHeight; }
  double endAngle() const { return m_endAngle; }
  // The slope's height on its inclined ground and how far out of the
  // outline it reaches (negative), computed in init.
  double effectiveHeight() const { return m_effectiveHeight; }
  double offsetDist() const { return m_offsetDist; }
  // Finite, non-negative width and heights, an angle in (0, π/2] and a
  // ground flatter than the slope.
  bool isSound() const;

 protected:
  bool isRelated(TovaEdgeSlopeSection* other) const;
  double getSectionOffset(TovaEdgeSlopeSection* other) const;

 private:
  bool m_isTop;
  double m_width, m_angle;
  kora::CRefPtr<kora::CPolygon> m_slopePoly;
  double m_startHeight, m_startAngle, m_midHeight, m_midAngle, m_endHeight, m_endAngle;
  double m_effectiveHeight = 0, m_offsetDist = 0;
  TovaEdgeSlopeBuilder* m_builder = nullptr;
  kora::CCoedge* m_coedge = nullptr;
  kora::CCoedge* m_twinCoedge = nullptr;
  TovaEdgeSlopeSection* m_prevRelated = nullptr;
  TovaEdgeSlopeSection* m_nextRelated = nullptr;
  kora::CRefPtr<kora::CBody> m_body, m_coedgeBody, m_cornerBody, m_trimBody;
  bool m_prevIsOuterSlope = false, m_nextIsOuterSlope = false;
  int m_startAngleType = 0, m_endAngleType = 0;
};

// A slope given wholly by its own values and standing on its own base
// plane, on the inner side of the outline: a berm of width(), the face at
// angle() over height() (plus the outline plane's offset), the base plane
// turned about the coedge by baseAngle(). slopePoly() holds the coedge's
// twin as for the outer slope; the neighbours' slopes at the start and end
// corners are given by width and angle (none: width 0 and angle π/2). It
// builds nothing itself: a removed profile beside it spares its slope.
class TOVA_API TovaEdgeSlopeOuterPlaceSection : public TovaEdgeSlopeSection {
 public:
  TovaEdgeSlopeOuterPlaceSection(bool isTop, double width, double angle, double height, double baseAngle,
                                 kora::CRefPtr<kora::CPolygon> slopePoly, double prevWidth, double prevAngle,
                                 double nextWidth, double nextAngle)
      : m_isTop(isTop), m_width(width), m_angle(angle), m_height(height), m_baseAngle(baseAngle),
        m_slopePoly(slopePoly), m_prevWidth(prevWidth), m_prevAngle(prevAngle), m_nextWidth(nextWidth),
        m_nextAngle(nextAngle) {}
  int id() const override { return 6; }
  bool isInner() const override { return true; }
  bool isTop() const override { return m_isTop; }
  void init(TovaEdgeSlopeBuilder* builder, kora::CCoedge* coedge) override;
  // The placed slope, which a removed profile partner leaves standing. Cached.
  kora::CRefPtr<kora::CBody> createTrimBody();

  double width() const { return m_width; }
  double angle() const { return m_angle; }
  double height() const { return m_height; }
  double baseAngle() const { return m_baseAngle; }
  kora::CPolygon* slopePoly() const { return m_slopePoly; }
  double prevWidth() const { return m_prevWidth; }
  double prevAngle() const { return m_prevAngle; }
  double nextWidth() const { return m_nextWidth; }
  double nextAngle() const { return m_nextAngle; }

 private:
  bool m_isTop;
  double m_width, m_angle, m_height, m_baseAngle;
  kora::CRefPtr<kora::CPolygon> m_slopePoly;
  double m_prevWidth, m_prevAngle, m_nextWidth, m_nextAngle;
  TovaEdgeSlopeBuilder* m_builder = nullptr;
  kora::CCoedge* m_coedge = nullptr;
  kora::CCoedge* m_twinCoedge = nullptr;
  kora::CRefPtr<kora::CBody> m_trimBody;
  // The outline and slopePoly carried onto a turned base plane.
  kora::CRefPtr<kora::CPolygon> m_baseOutline, m_baseSlopePoly;
};
