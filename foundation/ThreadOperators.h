#pragma once
// The calling thread's own kernel operators. The planar queries are static
// and run on any thread, while the kernel's operators are stateful and worth
// keeping; so each thread keeps one of each, built on its first call and
// destroyed when the thread ends.
//
// Every call hands back the instance reset to the operator's default
// distance tolerance: a caller that needs another one sets it just before its
// operation, and the next call undoes it. The pointer is never null; do not
// delete it or pass it to another thread.

namespace kora {
class CBooleanOperate;
class CBooleanOperate2D;
class CPositionJudge;
}  // namespace kora

namespace tova::detail {

kora::CPositionJudge* threadPositionJudge();
kora::CBooleanOperate2D* threadBooleanOperate2D();
// Built with all four of its flags set.
kora::CBooleanOperate* threadBooleanOperate();

// How many per-thread operators exist in the process, over all threads and
// accessors; tests watch it to see threads release theirs.
int liveThreadOperators();

}  // namespace tova::detail
