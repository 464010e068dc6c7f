// Builds a few sections and curves with the library and prints what it
// computed: areas, lengths, validity, a crossing and a union.
#include <cstdio>

#include <kora/kora.h>

#include "kora/predicates/CurvCurvIntersector.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/build/LoopBuilder.h"
#include "kora/values/Pi.h"

using namespace kora;

namespace {

using kora::kPi;

void PrintSection(const char* name, const CPolygon& section) {
  CVec2d centre;
  section.Barycentre(centre);
  const CBox2d box = section.Box();
  std::printf("%-26s area %12.4f  centroid (%8.3f, %8.3f)  box %6.1f x %6.1f  valid %s\n", name,
              section.Area(), centre.x, centre.y, box.Width(), box.Height(),
              section.IsValid(CPolygon::kStandardChecks) ? "yes" : "no");
}

// A slot: two straight sides joined by half circles of radius r.
CRefPtr<CPolygon> Slot(double length, double r) {
  // The curves are added head to tail, counter-clockwise, each starting where the last one ended.
  // For length 1000 and radius 150 the area is 1000 * 300 + pi * 150^2, about 370685.8.
  CRefPtr<CPolygon> slot = new CPolygon;
  CLoop* loop = slot->NewLoop();
  loop->AddCurve(new CLine2d({0, -r}, {length, -r}));
  loop->AddCurve(new CArc2d({length, 0}, {length, -r}, {length, r}, 1));
  loop->AddCurve(new CLine2d({length, r}, {0, r}));
  loop->AddCurve(new CArc2d({0, 0}, {0, r}, {0, -r}, 1));
  return slot;
}

// A ring: a full circle with a smaller one as its hole.
CRefPtr<CPolygon> Ring(double outer, double inner) {
  CRefPtr<CPolygon> ring = new CPolygon;
  // The two circles run in opposite directions, the outer one counter-clockwise and the hole
  // clockwise. For 400 and 250 the area is pi * (160000 - 62500), about 306305.3.
  ring->NewLoop()->AddCurve(new CArc2d({0, 0}, outer, 0, 2 * kPi, 1));
  ring->NewLoop()->AddCurve(new CArc2d({0, 0}, inner, 0, 2 * kPi, -1));
  return ring;
}

}  // namespace

int main() {
  std::printf("Sections (millimetres)\n");
  CRefPtr<CPolygon> column = new CPolygon;
  column->AddLoop(GLoopBuilder::CreateRect(300, 600, {0, 0}));
  PrintSection("rectangle 300 x 600", *column);
  // The temporary pointer returned by Slot holds the polygon until the call has finished, so
  // passing a reference into it is fine.
  PrintSection("slot 1000, radius 150", *Slot(1000, 150));
  PrintSection("ring 400 / 250", *Ring(400, 250));

  CRefPtr<CPolygon> beam = new CPolygon;
  beam->AddLoop(GLoopBuilder::CreateRect(600, 300, {150, 0}));
  CRefPtr<CPolygon> joint = CBooleanOperate2D().Unite(column, beam);
  // The union may come back null, in which case its line is left out.
  if (joint) PrintSection("column united with beam", *joint);

  std::printf("\nCurves\n");
  // The three points lie on a half circle: centre (500, 0), radius 500, length about 1570.796.
  const CArc2d arc({0, 0}, {500, 500}, {1000, 0});
  std::printf("arc through 3 points: centre (%.3f, %.3f), radius %.3f, length %.3f\n", arc.Center().x,
              arc.Center().y, arc.Radius(), arc.Length());
  // The point lies straight above the centre, so the nearest point is the top of the arc, (500,
  // 500).
  const CVec2d foot = arc.GetPerpPt({500, 900});
  std::printf("nearest point on it to (500, 900): (%.3f, %.3f)\n", foot.x, foot.y);

  // The chord runs past the arc on both sides, so it crosses twice, at x = 500 - 433.013 and 500 +
  // 433.013, or 66.987 and 933.013.
  const CLine2d chord({-100, 250}, {1100, 250});
  CCurvCurvIntersector intersector;
  CCurvCurvInt* records = nullptr;
  const int count = intersector.Intersect(&chord, &arc, &records);
  std::printf("line y = 250 meets the arc %d time(s):", count);
  for (const CCurvCurvInt* r = records; r; r = r->next) std::printf(" (%.3f, %.3f)", r->first.point.x, r->first.point.y);
  std::printf("\n");
  // The intersector hands back a linked list that the caller must free, and only after the loop
  // above has read it.
  CCurvCurvIntersector::ClearCurvCurvInt(records);
  return 0;
}
