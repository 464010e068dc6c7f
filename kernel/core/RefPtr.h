#pragma once
#include <utility>

#include "kora/core/Referenced.h"

namespace kora {

// Holds one reference to a CReferenced object.
template <class T>
class CRefPtr {
 public:
  CRefPtr() = default;
  CRefPtr(T* p) : m_p(p) {  // NOLINT: implicit, like the raw pointers it replaces
    if (m_p) m_p->Ref();
  }
  CRefPtr(const CRefPtr& o) : CRefPtr(o.m_p) {}
  CRefPtr(CRefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  template <class U>
  CRefPtr(const CRefPtr<U>& o) : CRefPtr(o.get()) {}  // NOLINT
  ~CRefPtr() {
    if (m_p) m_p->Unref();
  }

  CRefPtr& operator=(const CRefPtr& o) {
    reset(o.m_p);
    return *this;
  }
  CRefPtr& operator=(CRefPtr&& o) noexcept {
    if (this != &o) {
      if (m_p) m_p->Unref();
      m_p = std::exchange(o.m_p, nullptr);
    }
    return *this;
  }
  CRefPtr& operator=(T* p) {
    reset(p);
    return *this;
  }

  void reset(T* p = nullptr) {
    if (p) p->Ref();
    T* old = std::exchange(m_p, p);
    if (old) old->Unref();
  }
  // Gives up the reference without deleting and returns the object, which
  // then has one reference fewer (none, when this was the only holder).
  T* release() {
    T* p = std::exchange(m_p, nullptr);
    if (p) p->UnrefNoDelete();
    return p;
  }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  operator T*() const { return m_p; }  // NOLINT: kernel calls take raw pointers

 private:
  T* m_p = nullptr;
};

}  // namespace kora
