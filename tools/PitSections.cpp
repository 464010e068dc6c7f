/*
 * Reads the slope sections of a pit. ReadPitSection finds the kind in a table and passes the
 * object to its reader, which checks keys and values at once and returns a function that makes the
 * builder's section later. Mistakes in the scene thus surface while it is read, and each call of
 * the function yields a new section with its own polygon copies. The extend kind also returns the
 * region it digs.
 */
#include "PitSections.h"

#include <cmath>

#include "SceneCurves.h"
#include "kora/values/Pi.h"
#include "tova/EdgeSlopeSections.h"

namespace tova_cli {
namespace {

using Polygon = kora::CRefPtr<kora::CPolygon>;

// The default applies only when the key is absent; a key that is present must hold a boolean.
bool Flag(const CSceneField& field, const char* key, bool otherwise) {
  return field.Has(key) ? field.Member(key).Boolean() : otherwise;
}

// Whether the section lies above the outline plane; a pit's lie below.
bool IsTop(const CSceneField& field) { return Flag(field, "top", false); }

// A slope as "ratio" m of 1 : m (vertical : horizontal, 0 a vertical cut)
// or as "angle" in degrees from the horizontal.
double SlopeAngle(const CSceneField& field) {
  // Equal answers mean that both keys are given or neither is.
  if (field.Has("ratio") == field.Has("angle")) field.Fail("an object with one of \"ratio\", \"angle\"");
  if (field.Has("angle")) {
    const CSceneField angle = field.Member("angle");
    const double radians = ReadDegrees(angle);
    // The negated range also refuses NaN, for which both comparisons are false.
    if (!(radians > 0 && radians <= kora::kHalfPi)) angle.Fail("an angle above 0 and at most 90 degrees");
    return radians;
  }
  const CSceneField ratio = field.Member("ratio");
  const double m = ratio.Number();
  if (!(m >= 0 && m <= 1e6)) ratio.Fail("a ratio from 0 to 1e6");
  // The slope rises 1 over m, so a ratio of 1 gives 45 degrees and 2 about 26.6. A ratio of 0 is
  // taken apart because 1 / m would divide by zero.
  return m == 0 ? kora::kHalfPi : std::atan(1 / m);
}

// A polygon a partner removes at the shared corner, in the section plane
// (x into the outline, y up); null when not given.
Polygon Miss(const CSceneField& field, const char* key) {
  if (!field.Has(key)) return nullptr;
  return ReadOutline(field.Member(key), ECurveKinds::kLinesAndArcs, EOutlineTurn::kEither);
}

// Copying the CRefPtr would share one polygon between sections; Clone gives each its own. Null
// stays null, which the optional miss polygons need.
Polygon Copy(const Polygon& polygon) { return polygon ? Polygon(polygon->Clone()) : Polygon(); }

SPitSection ReadLimit(const CSceneField& field) {
  field.OnlyKeys({"kind", "top", "distance"});
  const bool top = IsTop(field);
  const double distance = field.Member("distance").Length();
  // The function is called after field is gone, so it captures the values read here by copy. The
  // null is the extension: this kind digs nothing beyond the outline.
  return {[=] { return std::make_unique<TovaEdgeSlopeLimitSection>(top, distance); }, nullptr};
}

SPitSection ReadExtend(const CSceneField& field) {
  field.OnlyKeys({"kind", "top", "distance", "ratio", "angle", "region", "midHeight", "midAngle"});
  const bool top = IsTop(field);
  const double distance = field.Member("distance").PositiveLength();
  const double angle = SlopeAngle(field);
  const Polygon region = ReadOutline(field.Member("region"), ECurveKinds::kLinesAndArcs, EOutlineTurn::kEither);
  const double midHeight = field.Has("midHeight") ? field.Member("midHeight").Length() : 0;
  const double midAngle = field.Has("midAngle") ? ReadDegrees(field.Member("midAngle")) : 0;
  // The region is used twice: every section made gets a copy, and the region itself is returned as
  // the extension, which the pit's quantities unite with the outline to form the envelope.
  return {[=] {
            return std::make_unique<TovaEdgeSlopeExtendSection>(top, distance, angle, Copy(region), midHeight,
                                                                midAngle);
          },
          region};
}

SPitSection ReadInnerSlope(const CSceneField& field) {
  field.OnlyKeys({"kind", "top", "relatesExtend", "berm", "height", "ratio", "angle"});
  const bool top = IsTop(field), relatesExtend = Flag(field, "relatesExtend", false);
  // A berm of 0 is accepted, so slopes can follow each other without a step, but the height must
  // be above 0.
  const double berm = field.Member("berm").NonNegativeLength();
  const double height = field.Member("height").PositiveLength();
  const double angle = SlopeAngle(field);
  return {[=] { return std::make_unique<TovaEdgeSlopeInnerSlopeSection>(top, relatesExtend, berm, height, angle); },
          nullptr};
}

// The height of an outer slope at the start corner, along the coedge and
// at the end corner ("height", and "startHeight", "endHeight" where they
// differ), with the ground's angles there (degrees, 0 for level ground).
struct SGround {
  // Ground fills these by position and all are doubles, so a changed order here would still
  // compile and mix heights with angles.
  double startHeight, startAngle, midHeight, midAngle, endHeight, endAngle;
};

SGround Ground(const CSceneField& field) {
  // Required even when both ends are given, as it is the height along the coedge and the default
  // for the ends. With height 2 and endHeight 3 the start and middle are 2 and the end is 3.
  const double height = field.Member("height").NonNegativeLength();
  auto heightAt = [&](const char* key) { return field.Has(key) ? field.Member(key).NonNegativeLength() : height; };
  auto angleAt = [&](const char* key) { return field.Has(key) ? ReadDegrees(field.Member(key)) : 0.0; };
  return {heightAt("startHeight"), angleAt("startGroundAngle"), height,
          angleAt("groundAngle"),  heightAt("endHeight"),       angleAt("endGroundAngle")};
}

SPitSection ReadOuterSlope(const CSceneField& field) {
  // SlopeAngle and Ground read some of these keys; a key added there must be listed here too, or
  // scenes using it are refused.
  field.OnlyKeys({"kind", "top", "berm", "ratio", "angle", "region", "height", "startHeight", "endHeight",
                  "groundAngle", "startGroundAngle", "endGroundAngle"});
  const bool top = IsTop(field);
  const double berm = field.Member("berm").NonNegativeLength();
  const double angle = SlopeAngle(field);
  const SGround g = Ground(field);
  const Polygon region = ReadOutline(field.Member("region"), ECurveKinds::kLinesAndArcs, EOutlineTurn::kEither);
  // The region is not returned as an extension, so the envelope does not grow by it, and soil
  // placed outside the envelope counts as fill.
  return {[=] {
            return std::make_unique<TovaEdgeSlopeOuterSlopeSection>(top, berm, angle, Copy(region), g.startHeight,
                                                                    g.startAngle, g.midHeight, g.midAngle,
                                                                    g.endHeight, g.endAngle);
          },
          nullptr};
}

// A neighbour's slope as a placed slope sees it: {"berm", ratio or angle};
// none is a wall without berm.
struct SNeighbourSlope {
  double berm = 0;
  double angle = kora::kHalfPi;
};

// Only leaving out the whole object gives the defaults; a neighbour that is given must state its
// berm and its slope.
SNeighbourSlope NeighbourSlope(const CSceneField& field, const char* key) {
  if (!field.Has(key)) return {};
  const CSceneField neighbour = field.Member(key);
  neighbour.OnlyKeys({"berm", "ratio", "angle"});
  return {neighbour.Member("berm").NonNegativeLength(), SlopeAngle(neighbour)};
}

SPitSection ReadOuterPlace(const CSceneField& field) {
  field.OnlyKeys({"kind", "top", "berm", "ratio", "angle", "height", "baseAngle", "region", "previous", "next"});
  const bool top = IsTop(field);
  const double berm = field.Member("berm").NonNegativeLength();
  const double angle = SlopeAngle(field);
  const double height = field.Member("height").PositiveLength();
  // Without a base angle the slope is placed on level ground, angle 0.
  const double baseAngle = field.Has("baseAngle") ? ReadDegrees(field.Member("baseAngle")) : 0;
  const Polygon region = ReadOutline(field.Member("region"), ECurveKinds::kLinesAndArcs, EOutlineTurn::kEither);
  const SNeighbourSlope previous = NeighbourSlope(field, "previous"), next = NeighbourSlope(field, "next");
  return {[=] {
            return std::make_unique<TovaEdgeSlopeOuterPlaceSection>(top, berm, angle, height, baseAngle, Copy(region),
                                                                    previous.berm, previous.angle, next.berm,
                                                                    next.angle);
          },
          nullptr};
}

// The add and subtract kinds read alike.
template <class Section>
SPitSection ReadProfile(const CSceneField& field) {
  field.OnlyKeys({"kind", "top", "inner", "relatesLimit", "relatesExtend", "profile", "leftMiss", "rightMiss"});
  // Unlike the other flags, inner is true when left out.
  const bool top = IsTop(field), inner = Flag(field, "inner", true);
  const bool relatesLimit = Flag(field, "relatesLimit", false), relatesExtend = Flag(field, "relatesExtend", false);
  const Polygon profile = ReadOutline(field.Member("profile"), ECurveKinds::kLinesAndArcs, EOutlineTurn::kEither);
  const Polygon left = Miss(field, "leftMiss"), right = Miss(field, "rightMiss");
  // Section needs a constructor with these parameters in this order. The last four are all bool,
  // so swapping two of them would compile unnoticed.
  return {[=] {
            return std::make_unique<Section>(Copy(profile), Copy(left), Copy(right), inner, top, relatesLimit,
                                             relatesExtend);
          },
          nullptr};
}

struct SSectionKind {
  const char* name;
  // A plain function pointer, which is why ReadProfile is listed once per section type.
  SPitSection (*read)(const CSceneField& field);
};

// The order matters only for the error message, which lists the names as they stand here.
const SSectionKind kSectionKinds[] = {
    {"limit", ReadLimit},
    {"extend", ReadExtend},
    {"innerSlope", ReadInnerSlope},
    {"add", ReadProfile<TovaEdgeSlopeAddSection>},
    {"sub", ReadProfile<TovaEdgeSlopeSubSection>},
    {"outerSlope", ReadOuterSlope},
    {"outerPlace", ReadOuterPlace},
};

}  // namespace

SPitSection ReadPitSection(const CSceneField& field) {
  const CSceneField kind = field.Member("kind");
  const std::string name = kind.String();
  std::string names;
  // Collects the names passed over, so that the list is complete exactly when no kind matched. It
  // then begins "limit", "extend", "innerSlope".
  for (const SSectionKind& known : kSectionKinds) {
    if (name == known.name) return known.read(field);
    names += (names.empty() ? "\"" : ", \"") + std::string(known.name) + "\"";
  }
  // Fail must not return, as there is no section to give back after it.
  kind.Fail("one of the section kinds " + names);
}

}  // namespace tova_cli
