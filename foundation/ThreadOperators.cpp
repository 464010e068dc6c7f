#include "foundation/ThreadOperators.h"

#include <atomic>
#include <memory>

#include "kora/body/BooleanOperate.h"
#include "kora/query/PositionJudge.h"
#include "kora/region/BooleanOperate2D.h"

namespace tova::detail {

namespace {

std::atomic<int> g_liveOperators{0};

// Owns one thread's operator: a function-local thread_local of this type is
// built on the thread's first call (no construction flag is shared between
// threads) and destroyed, with the operator, when the thread ends. The
// accessors read the operator through a plain thread_local pointer, which
// costs one lookup and no guard; the owner clears it when it goes.
template <class T>
class ThreadOperator {
 public:
  explicit ThreadOperator(T*& cached) : m_cached(cached) {}
  ThreadOperator(const ThreadOperator&) = delete;
  ThreadOperator& operator=(const ThreadOperator&) = delete;
  ~ThreadOperator() {
    if (!m_operator) return;
    m_cached = nullptr;
    m_operator.reset();
    g_liveOperators.fetch_sub(1, std::memory_order_relaxed);
  }

  // defaultTolerance is shared by all threads: each thread's first call
  // stores its new operator's default there. Every thread stores the same
  // kernel default, and the atomic keeps that race well defined.
  template <class Make>
  T* Build(std::atomic<double>& defaultTolerance, Make make) {
    m_operator.reset(make());
    g_liveOperators.fetch_add(1, std::memory_order_relaxed);
    defaultTolerance.store(m_operator->SetDistEpsilon(1.0), std::memory_order_relaxed);
    return m_cached = m_operator.get();
  }

 private:
  T*& m_cached;
  std::unique_ptr<T> m_operator;
};

// The thread's operator, built on its first call, reset to the default tolerance.
template <class T, class Make>
T* access(T*& cached, std::atomic<double>& defaultTolerance, Make make) {
  T* op = cached;
  if (!op) {
    thread_local ThreadOperator<T> owner(cached);
    op = owner.Build(defaultTolerance, make);
  }
  op->SetDistEpsilon(defaultTolerance.load(std::memory_order_relaxed));
  return op;
}

}  // namespace

kora::CPositionJudge* threadPositionJudge() {
  static std::atomic<double> defaultTolerance{0};
  static thread_local kora::CPositionJudge* judge = nullptr;
  return access(judge, defaultTolerance, [] { return new kora::CPositionJudge(); });
}

kora::CBooleanOperate2D* threadBooleanOperate2D() {
  static std::atomic<double> defaultTolerance{0};
  static thread_local kora::CBooleanOperate2D* boolean = nullptr;
  return access(boolean, defaultTolerance, [] { return new kora::CBooleanOperate2D(); });
}

kora::CBooleanOperate* threadBooleanOperate() {
  static std::atomic<double> defaultTolerance{0};
  static thread_local kora::CBooleanOperate* boolean = nullptr;
  return access(boolean, defaultTolerance, [] { return new kora::CBooleanOperate(true, true, true, true); });
}

int liveThreadOperators() { return g_liveOperators.load(std::memory_order_relaxed); }

}  // namespace tova::detail
