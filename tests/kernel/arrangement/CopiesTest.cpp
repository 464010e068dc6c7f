#include <vector>

#include "kernel/region/RegionFixtures.h"
#include "kora/arrangement/Arrangement.h"
#include "kora/offset/Offset.h"
#include "kora/offset/OffsetCoedgeMap.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/region/PolySplit.h"

namespace kora::test {
namespace {

CRefPtr<CPolygon> Copies(int n) {
  CRefPtr<CPolygon> p = new CPolygon;
  for (int i = 0; i < n; ++i) p->AddLoop(Rect(0, 0, 1, 1));
  return p;
}

// Copies of a loop are one weighted input: the arrangement does not grow
// with them (crossing each copy with every other made uniting, offsetting
// and splitting take the fourth power of the copies).
TEST(ArrangementCopies, CopiesOfALoopAreOneWeightedInput) {
  const int n = 300;
  const CRefPtr<CPolygon> copies = Copies(n);
  CArrangement arr;
  arr.AddPolygon(copies, 0);
  arr.FindCrossings();
  ASSERT_TRUE(arr.SplitAndSnap(nullptr));
  EXPECT_EQ(arr.Pieces().size(), 4u);
  EXPECT_EQ(arr.Vertices().size(), 4u);
  ASSERT_EQ(arr.Edges().size(), 4u);
  for (const CArrEdge& e : arr.Edges()) EXPECT_EQ(e.delta[0], n);

  ExpectRegion(CRefPtr<CPolygon>(CBooleanOperate2D().Unite(copies, Region({Rect(0.5, 0.5, 2, 2)}))), 3, {});
  CPolygon* grown = nullptr;
  delete PolygonOffset(copies, grown, -0.1);
  ExpectRegion(CRefPtr<CPolygon>(grown), 1.44, {});
  CPolygon *left = nullptr, *right = nullptr;
  const CRefPtr<CLoop> cutter = new CLoop(std::vector<CVec2d>{{0.5, -1}, {0.5, 2}}, false);
  EXPECT_TRUE(CPolySplit().BinarySplit(copies, cutter, &left, &right, nullptr, kExtendNone));
  ExpectRegion(CRefPtr<CPolygon>(left), 0.5, {});
  ExpectRegion(CRefPtr<CPolygon>(right), 0.5, {});
}

}  // namespace
}  // namespace kora::test
