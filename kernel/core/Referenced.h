#pragma once
#include <atomic>
#include "kora/core/Export.h"

namespace kora {

// Intrusive reference count. A new object has count 0; whoever keeps it
// calls Ref and later Unref, which deletes it at 0. Functions that return a
// raw pointer hand over an object with no reference held.
class KORA_API CReferenced {
 public:
  CReferenced() = default;
  // A copy is a new object: it starts unreferenced.
  CReferenced(const CReferenced&) : m_refCount(0) {}
  CReferenced& operator=(const CReferenced&) { return *this; }
  virtual ~CReferenced() = default;

  void Ref() const { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference and deletes the object when none is left.
  void Unref() const {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  // Drops one reference but never deletes: used to hand an object over.
  void UnrefNoDelete() const { m_refCount.fetch_sub(1, std::memory_order_acq_rel); }
  int RefCount() const { return m_refCount.load(std::memory_order_relaxed); }

 private:
  mutable std::atomic<int> m_refCount{0};
};

// Deletes an object nobody references; a referenced or null object is left alone.
inline void Free(const CReferenced* object) {
  if (object && object->RefCount() <= 0) delete object;
}

}  // namespace kora
