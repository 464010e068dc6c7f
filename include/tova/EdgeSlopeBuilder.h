#pragma once
// The edge slope builder: the earthwork body of a pit or fill from an
// outline polygon placed by a frame, a base body and per-coedge sections.
//
// Section x is the horizontal distance from a coedge, positive into the
// outline; y is the height along the up vector. Offset distances take the
// same sign: positive moves a coedge into the outline, negative out of it.
//
// New objects returned as raw pointers carry no reference (wrap them in a
// CRefPtr or free them); CRefPtr results hold one. Null input gives a null
// result (false, or 0 where the result is a number); nothing throws.
#include <functional>
#include <memory>
#include <vector>

#include "kora/body/Body.h"
#include "kora/body/BodyBuilder.h"
#include "kora/body/BooleanOperate.h"
#include "kora/core/RefPtr.h"
#include "kora/curves/Curve2d.h"
#include "kora/curves/Curve3d.h"
#include "kora/query/PositionJudge.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/region/PolySplit.h"
#include "kora/topology/Coedge.h"
#include "kora/topology/CoedgeIndexMap.h"
#include "kora/topology/Polygon.h"
#include "kora/values/Coord3.h"
#include "kora/values/Interval.h"
#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"
#include "tova/EdgeSlopeSection.h"
#include "tova/Export.h"

class TOVA_API TovaEdgeSlopeBuilder {
 public:
  using CBody = kora::CBody;
  using CCoedge = kora::CCoedge;
  using CCurve2d = kora::CCurve2d;
  using CCurve3d = kora::CCurve3d;
  using CPolygon = kora::CPolygon;
  using CCoord3d = kora::CCoord3<double>;
  using CVec3d = kora::CVec3<double>;

  // Filled and owned by the caller; read-only for the builder.
  struct ShapeParam {
    // World Z (0, 0, 1) as the up vector, else the Z axis of coord.
    bool useWorldUp = true;
    // Signed offset of the outline plane; its magnitude adds to every slope height.
    double elevationOffset = 0;
    // The outline's 2D coordinates are in this frame's XY plane.
    CCoord3d coord;
    CPolygon* outline = nullptr;
    // United with the added bodies; may be null.
    CBody* baseBody = nullptr;
  };

  // [loop index][coedge index in its loop] → the sections of that coedge in
  // processing order; owned by the caller. Either empty (no sections) or
  // one entry per loop and per coedge of the outline.
  using SectionInfos = std::vector<std::vector<std::vector<TovaEdgeSlopeSection*>>>;

  // The corner at the end of a coedge, towards the next coedge of its loop.
  enum EnEdgeSlopeAngleType { TurnLeft = -1, Straight = 0, TurnRight = 1 };

  TovaEdgeSlopeBuilder();
  // Operators are copied with their tolerances; the parameter and section
  // pointers are shared (never owned).
  TovaEdgeSlopeBuilder(const TovaEdgeSlopeBuilder& other);
  TovaEdgeSlopeBuilder& operator=(const TovaEdgeSlopeBuilder& other);
  ~TovaEdgeSlopeBuilder();

  // Body Booleans; polygon Booleans and the splitter; the position judge.
  void setDistEpsilon(double bodyEpsilon, double polygonEpsilon, double judgeEpsilon);

  // The whole earthwork body (new, no reference), or null: for a null
  // parameter or outline, an outline that is not closed, connected and free
  // of self-contact, a section list whose shape is not the outline's, and a
  // run that yields nothing. The parameters, outline and sections must stay
  // alive until it returns.
  CBody* createBody(ShapeParam* param, SectionInfos* sections);

  // Where a run's time goes and what its caches save, for measuring runs.
  struct RunStats {
    // Seconds in the section bodies (sweeps and their plan cuts), in the
    // trim bodies of neighbours and their subtraction, and in the run's
    // final unions, subtraction and face merge.
    double sectionSeconds = 0, trimSeconds = 0, finalSeconds = 0;
    // Bodies built and cached, cached bodies handed out again, and bodies
    // built a second time for the same section and slot (never, when the
    // caches work).
    int built = 0, cacheHits = 0, rebuilt = 0;
    // Body Booleans and plan cuts, and those repeated on the same operands.
    int booleans = 0, repeatedBooleans = 0;
  };
  enum class Stage { kSection, kTrim, kFinal };
  // Counts into stats during the following runs (null: stops counting).
  // The stats must outlive those runs; they add up over runs.
  void setRunStats(RunStats* stats);
  // Charges the time until it ends to the stage; an inner scope pauses the
  // outer one. Free without run stats.
  class TOVA_API StageScope {
   public:
    StageScope(TovaEdgeSlopeBuilder* builder, Stage stage);
    ~StageScope();
    StageScope(const StageScope&) = delete;
    StageScope& operator=(const StageScope&) = delete;

   private:
    TovaEdgeSlopeBuilder* m_builder;
    Stage m_outer;
  };
  // A section's cached body of the slot (its own numbering) handed out
  // again (hit) or built.
  void noteCache(const void* owner, int slot, bool hit);

  ShapeParam* shapeParam() const { return m_param; }
  SectionInfos* sectionInfos() const { return m_sections; }
  kora::GBodyBuilder* bodyBuilder() { return &m_bodyBuilder; }
  kora::CBooleanOperate* boolOpr() { return &m_boolOpr; }
  kora::CBooleanOperate2D* boolOpr2d() { return &m_boolOpr2d; }
  kora::CPolySplit* splitOpr() { return &m_splitOpr; }
  kora::CPositionJudge* posJudge() { return m_posJudge.get(); }
  const CCoord3d& rangeCoord() const { return m_rangeCoord; }
  double rangeHeight() const { return m_rangeHeight; }
  const CVec3d& refVec() const { return m_refVec; }

  // Makes the coedges of polygon known to the per-coedge helpers (the
  // builder registers its outline itself during createBody, and forgets
  // every registration when createBody returns). The polygon must outlive
  // the calls that use it.
  void registerPolygon(const CPolygon* polygon);

  // --- Set operations: both present, the operation; one missing, as stated ---
  // One present: its clone.
  CBody* uniteBody(CBody* a, CBody* b);
  // a null: null; b null or empty: a clone of a.
  CBody* subtractBody(CBody* a, CBody* b);
  // The union of the bodies present, in pairs of about equal size (new);
  // one the kernel refuses to unite is left out; null for none.
  CBody* uniteBodies(const std::vector<kora::CRefPtr<CBody>>& bodies);
  // Either missing: null.
  CBody* intersectBody(CBody* a, CBody* b);
  CPolygon* unitePoly(CPolygon* a, CPolygon* b);
  CPolygon* subtractPoly(CPolygon* a, CPolygon* b);
  CPolygon* intersectPoly(CPolygon* a, CPolygon* b);

  // --- Coedge helpers ---
  // Coedges of the loops before the coedge's loop in its polygon: base plus
  // the coedge's index in its loop is its flat index. −1 for a coedge of no
  // registered polygon.
  int getCoedgeIndexBase(CCoedge* coedge);
  // The corner at the coedge's end; Straight for a coedge without a next one.
  EnEdgeSlopeAngleType getAngleType(CCoedge* coedge);
  // The first section of the coedge's list that the predicate accepts; null
  // for a loop of one coedge, a coedge not of the outline, or none accepted.
  TovaEdgeSlopeSection* findRelateInfo(CCoedge* coedge, const std::function<bool(TovaEdgeSlopeSection*)>& predicate);
  // The polygon's coedge on the same curve in the opposite direction, or null.
  CCoedge* getTwinCoedge(CPolygon* polygon, CCoedge* coedge);
  // Replaces polygon by an edited clone (the caller's polygon is left alone)
  // and returns the clone's coedge running exactly along the overlap with
  // coedge, splitting the overlapping coedge where needed; null when none
  // overlaps (the reference then holds the unsplit clone).
  CCoedge* getTwinCoedgeEx(kora::CRefPtr<CPolygon>& polygon, CCoedge* coedge);
  // A clone of the curve, prolonged when asked (lines by 100000 at both
  // ends, other kinds completed), placed in the frame's XY plane.
  CCurve3d* createPlaneCurve3d(const CCoord3d& frame, CCurve2d* curve, bool extend);
  // The offset distances for which the curve stays a curve.
  kora::CInterval<double> getOffsetRange(CCurve2d* curve);
  // The section polygon cut to the x range; null for a null polygon or one
  // wholly outside the range.
  kora::CRefPtr<CPolygon> clipSectionByRange(CPolygon* polygon, const kora::CInterval<double>& range);
  kora::CRefPtr<CPolygon> clipSectionByCoedge(CPolygon* polygon, CCoedge* coedge);
  // The section clipped to the valid offset range of the path, then swept
  // along it keeping its y along up.
  CBody* sweepBody(CPolygon* section, const std::vector<CCurve3d*>& path, const CVec3d& up);
  // The body's part over the plan polygon (a prism along up, 200000 high).
  CBody* cutBodyByPoly(CBody* body, const CCoord3d& frame, CPolygon* polygon, const CVec3d& up);
  // Keeps the connected part whose outer loop has the largest area.
  void deleteMiniOuterLoop(CPolygon* polygon);

  // --- Range and offset polygons of one coedge of a registered polygon ---
  // The strip between the coedge and its offset by dist, ended by the
  // partners' offsets at the corners; null for a zero distance.
  kora::CRefPtr<CPolygon> createOffsetPoly(CCoedge* coedge, double dist, double startOffset, double endOffset,
                                           bool startFlag, bool endFlag);
  // The strip of one half of the coedge, ending square at its middle.
  kora::CRefPtr<CPolygon> createHalfOffsetPoly(CCoedge* coedge, bool firstHalf, double dist, double endOffset);
  // With a second coedge (the twin on the slope polygon), strips from both sides.
  kora::CRefPtr<CPolygon> createRangePoly(CCoedge* coedge, CCoedge* secondCoedge, double dist, double startOffset,
                                          double endOffset, bool startFlag, bool endFlag);
  // The strip mitred by the neighbours' lines.
  kora::CRefPtr<CPolygon> getCommonOffsetPoly(CCoedge* coedge, double dist);
  // The strip ending square where the corner is not convex for this direction.
  kora::CRefPtr<CPolygon> getCustomOffsetPoly(CCoedge* coedge, double dist);
  // The band between the curve's offsets by leftDist and rightDist (a sector
  // where it would pass an arc's centre); new, or null.
  CPolygon* createPolygon(CCurve2d* curve, double leftDist, double rightDist);

  // --- Slope bodies ---
  // Slope profiles in the section plane: type 0 berm and slope, 1 slope
  // only, 2 the wedge beyond the slope face; tilt leans the slope's foot.
  // The outer profile is moved to stand on (bottom) or hang from (top) the
  // outline plane. New, or null for another type, a zero wedge, a negative
  // width or height, or an angle outside (0, π/2]. The flag is not used.
  static CPolygon* createInnerSlopeSection(int type, bool isTop, double width, double height, double angle,
                                           double tilt, bool unused);
  static CPolygon* createOuterSlopeSection(int type, bool isTop, double width, double height, double angle,
                                           double tilt, bool unused);
  // The berm block beside the half of the curve at each flagged end (both:
  // the whole curve), width wide into the outline and height high.
  kora::CRefPtr<CBody> createRectBody(const CCoord3d& frame, const CVec3d& up, bool isTop, CCurve2d* curve,
                                      double width, double height, bool atStart, bool atEnd);
  // The profile swept along the berm's outer edge and round its flagged ends.
  kora::CRefPtr<CBody> createTriBody(const CCoord3d& frame, const CVec3d& up, CCurve2d* curve, CPolygon* profile,
                                     double width, bool atStart, bool atEnd);
  // Whether a slope must wrap round this end of the curve: a probe from the
  // end, away from the corner, stays inside the outline.
  bool isCornerSlope(const CCoord3d& frame, CCurve2d* curve, CPolygon* outline, bool atStart, double run);
  // The slope (berm width, angle, height, extra depth) inside the outline
  // along the coedge, cut to its range, wrapped round corners where no
  // partner of its height meets it. The partner angles are not used.
  kora::CRefPtr<CBody> createInnerSlopeBody(CCoedge* coedge, bool isTop, double width, double angle, double height,
                                            double depth, bool prevIsExtend, bool nextIsExtend, bool prevRelated,
                                            double prevHeight, double prevOffset, double prevAngle, bool nextRelated,
                                            double nextHeight, double nextOffset, double nextAngle);
  // The slope outside the outline along outlineCoedge, swept along its
  // twin on the slope polygon (which owns twinCoedge) so that section x
  // points away from the outline: berm width, height plus extraHeight,
  // angle; ends without an outer partner wrap round the corner where the
  // slope polygon lets them; ends with one meet the partner's slope
  // (prevWidth/prevAngle, nextWidth/nextAngle) on the mitre. Kept inside
  // the slope polygon. Sweeps run along the frame's Z axis, plan cuts
  // along the up vector (world Z when useWorldUp).
  kora::CRefPtr<CBody> createOuterSlopeBody(const CCoord3d& frame, bool useWorldUp, CCoedge* outlineCoedge,
                                            CCoedge* twinCoedge, bool isTop, double width, double height,
                                            double angle, double extraHeight, bool prevIsOuter, double prevWidth,
                                            double prevAngle, bool nextIsOuter, double nextWidth, double nextAngle);
  // The two outer slopes of the coedge and the next one continued round the
  // corner at the coedge's end, over the corner between the square ends of
  // their strips less plan, up to the plane through the corner at height
  // that rises at startAngleOfNext along the frame's X and endAngle along
  // its Y axis.
  kora::CRefPtr<CBody> createCornerBody(const CCoord3d& frame, bool useWorldUp, CCoedge* coedge, bool isTop,
                                        CPolygon* plan, double height, double startAngleOfNext, double endAngle,
                                        double width, double angle, double nextWidth, double nextAngle);
  // The body above (top) or below a plane through the curve's start, height
  // along world Z away from the kept side, rising at angle from the inner
  // side. New, or null.
  CBody* cutBodyByAngle(CBody* body, bool isTop, const CCoord3d& frame, CCurve2d* curve, double height, double angle);
  // The slope of the frame's plane along the plan direction.
  static double getObliqueAngle(const CCoord3d& frame, const kora::CVec2d& direction);

 protected:
  void init();
  CBody* createAllBodys();

 private:
  bool acceptsInput(const ShapeParam& param, const SectionInfos* sections) const;
  // The registered polygon that holds the coedge, or null.
  CPolygon* ownerOf(CCoedge* coedge);
  // A clone kept for the run, its coedges made known to the helpers.
  void adoptPolygon(CPolygon* polygon);
  void endRun();

  // A coedge of a polygon the range operations may edit (a clone of theirs).
  struct RangePlace;
  bool locate(CCoedge* coedge, RangePlace& place);
  kora::CRefPtr<CPolygon> commonOffset(const RangePlace& place, double dist);
  kora::CRefPtr<CPolygon> customOffset(const RangePlace& place, double dist);
  kora::CRefPtr<CPolygon> offsetPoly(const RangePlace& place, double dist, double startOffset, double endOffset,
                                     bool startFlag, bool endFlag);
  kora::CRefPtr<CPolygon> halfOffsetPoly(const RangePlace& place, bool firstHalf, double dist, double endOffset);
  // Drops the counter-clockwise loops of a region of several that hold
  // neither end of the coedge's curve.
  void dropFarLoops(CPolygon* region, const CCurve2d* curve);

  kora::GBodyBuilder m_bodyBuilder{true, true};
  kora::CBooleanOperate m_boolOpr{true, true, true, true};
  kora::CBooleanOperate2D m_boolOpr2d;
  kora::CPolySplit m_splitOpr;
  std::unique_ptr<kora::CPositionJudge> m_posJudge;
  ShapeParam* m_param = nullptr;
  SectionInfos* m_sections = nullptr;
  CCoord3d m_rangeCoord;
  double m_rangeHeight = 100000.0;
  CVec3d m_refVec{0, 0, 0};
  kora::CCoedgeIndexMap m_coedgeIndex;
  std::vector<kora::CRefPtr<CPolygon>> m_adopted;
  struct Counting;
  std::unique_ptr<Counting> m_counting;
  // Counts one Boolean of the operands, or one cut of a body by a plan.
  void noteBoolean(int op, CBody* a, CBody* b);
  void noteCut(CBody* body, CPolygon* plan);
};
