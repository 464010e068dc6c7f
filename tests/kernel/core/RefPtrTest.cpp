/*
 * Checks the reference counting of CRefPtr and CReferenced with Tracked, which counts its living
 * instances through a pointer to an int. A new object starts at count 0 and its first holder
 * raises that to 1; release hands it back at 0 without deleting it.
 */
#include <gtest/gtest.h>

#include "kora/core/RefPtr.h"
#include "kora/core/Referenced.h"

using namespace kora;

namespace {
struct Tracked : CReferenced {
  explicit Tracked(int* alive) : alive(alive) { ++*alive; }
  ~Tracked() override { --*alive; }
  int* alive;
};
}  // namespace

TEST(RefPtr, HoldsOneReferenceAndReleasesOnLastHolder) {
  int alive = 0;
  auto* raw = new Tracked(&alive);
  EXPECT_EQ(raw->RefCount(), 0);
  {
    CRefPtr<Tracked> a(raw);
    EXPECT_EQ(raw->RefCount(), 1);
    CRefPtr<Tracked> b = a;
    EXPECT_EQ(raw->RefCount(), 2);
    // The move passes on b's reference, so the count stays 2 and b ends up empty.
    CRefPtr<Tracked> c = std::move(b);
    EXPECT_EQ(raw->RefCount(), 2);
    EXPECT_FALSE(b);
    a = nullptr;
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

TEST(RefPtr, ReleaseHandsOverWithoutDeleting) {
  int alive = 0;
  CRefPtr<Tracked> p(new Tracked(&alive));
  Tracked* handed = p.release();
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(handed->RefCount(), 0);
  Free(handed);
  EXPECT_EQ(alive, 0);
}

TEST(Referenced, FreeSparesReferencedObjectsAndCopiesStartFresh) {
  int alive = 0;
  CRefPtr<Tracked> p(new Tracked(&alive));
  // Free deletes only at count 0; p still holds the object here.
  Free(p.get());
  EXPECT_EQ(alive, 1);
  Free(nullptr);

  Tracked copy(*p);
  EXPECT_EQ(copy.RefCount(), 0);
  EXPECT_EQ(p->RefCount(), 1);

  p->Ref();
  p->UnrefNoDelete();
  EXPECT_EQ(p->RefCount(), 1);
}
