#include "foundation/ThreadOperators.h"

#include <atomic>
#include <memory>

#include "body/BooleanOperate.h"
#include "query/PositionJudge.h"

namespace tova::detail {

namespace {

std::atomic<int> g_liveOperators{0};

// One thread's instance of an operator. A function-local thread_local of
// this type is built on the thread's first call (so without any shared
// construction flag) and destroyed when the thread ends.
template <class T>
class ThreadOperator {
 public:
  ThreadOperator() = default;
  ThreadOperator(const ThreadOperator&) = delete;
  ThreadOperator& operator=(const ThreadOperator&) = delete;
  ~ThreadOperator() {
    if (m_operator) g_liveOperators.fetch_sub(1, std::memory_order_relaxed);
  }

  // defaultTolerance is shared by all threads: each thread's first call
  // stores its new operator's default there. Every thread stores the same
  // kernel default, and the atomic keeps that race well defined.
  template <class Make>
  T* Get(std::atomic<double>& defaultTolerance, Make make) {
    if (!m_operator) {
      m_operator.reset(make());
      g_liveOperators.fetch_add(1, std::memory_order_relaxed);
      defaultTolerance.store(m_operator->SetDistEpsilon(1.0), std::memory_order_relaxed);
    }
    m_operator->SetDistEpsilon(defaultTolerance.load(std::memory_order_relaxed));
    return m_operator.get();
  }

 private:
  std::unique_ptr<T> m_operator;
};

}  // namespace

kora::CPositionJudge* threadPositionJudge() {
  static std::atomic<double> defaultTolerance{0};
  thread_local ThreadOperator<kora::CPositionJudge> slot;
  return slot.Get(defaultTolerance, [] { return new kora::CPositionJudge(); });
}

kora::CBooleanOperate* threadBooleanOperate() {
  static std::atomic<double> defaultTolerance{0};
  thread_local ThreadOperator<kora::CBooleanOperate> slot;
  return slot.Get(defaultTolerance, [] { return new kora::CBooleanOperate(true, true, true, true); });
}

int liveThreadOperators() { return g_liveOperators.load(std::memory_order_relaxed); }

}  // namespace tova::detail
