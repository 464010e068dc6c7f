/*
 * Checks that each thread gets its own reusable geometry operators, that fetching one again
 * restores its default tolerance, and that they are released when the thread ends. The release is
 * observed through a count of live operators.
 */
#include <gtest/gtest.h>

#include <thread>

#include "kora/body/BooleanOperate.h"
#include "foundation/ThreadOperators.h"
#include "kora/query/PositionJudge.h"
#include "kora/region/BooleanOperate2D.h"
#include "kora/values/Tolerance.h"

namespace {

using tova::detail::liveThreadOperators;
using tova::detail::threadBooleanOperate;
using tova::detail::threadBooleanOperate2D;
using tova::detail::threadPositionJudge;

TEST(ThreadOperators, OneInstancePerThreadResetToTheDefaultOnEveryCall) {
  kora::CPositionJudge* judge = threadPositionJudge();
  ASSERT_NE(judge, nullptr);
  EXPECT_EQ(judge->GetDistEpsilon(), kora::g_DistEpsilon);
  judge->SetDistEpsilon(0.25);
  // This fetch does the resetting, so it must come before the tolerance is read again. Settings
  // made through an earlier pointer are lost, since both pointers name the same object.
  EXPECT_EQ(threadPositionJudge(), judge);
  EXPECT_EQ(judge->GetDistEpsilon(), kora::g_DistEpsilon);

  kora::CBooleanOperate* boolean = threadBooleanOperate();
  ASSERT_NE(boolean, nullptr);
  const double byDefault = boolean->GetDistEpsilon();
  boolean->SetDistEpsilon(0.5);
  EXPECT_EQ(threadBooleanOperate(), boolean);
  EXPECT_EQ(boolean->GetDistEpsilon(), byDefault);

  kora::CBooleanOperate2D* boolean2d = threadBooleanOperate2D();
  ASSERT_NE(boolean2d, nullptr);
  const double byDefault2d = boolean2d->GetDistEpsilon();
  boolean2d->SetDistEpsilon(0.5);
  EXPECT_EQ(threadBooleanOperate2D(), boolean2d);
  EXPECT_EQ(boolean2d->GetDistEpsilon(), byDefault2d);
}

TEST(ThreadOperators, AThreadThatEndsReleasesItsOperators) {
  // Builds this thread's three operators first, so they are already in the baseline count.
  threadPositionJudge();
  threadBooleanOperate();
  threadBooleanOperate2D();
  const int before = liveThreadOperators();
  int during = 0;
  kora::CPositionJudge* other = nullptr;
  std::thread worker([&] {
    other = threadPositionJudge();
    threadBooleanOperate();
    threadBooleanOperate2D();
    threadPositionJudge();  // a second call builds nothing new
    // Read inside the worker, while its operators still exist.
    during = liveThreadOperators();
  });
  // Thread-local objects are destroyed before join returns, so the count below is settled.
  worker.join();
  EXPECT_EQ(during, before + 3);
  EXPECT_EQ(liveThreadOperators(), before);
  EXPECT_NE(other, nullptr);
}

}  // namespace
