#pragma once
// Internal to kernel/body: the boundary where Open CASCADE's exceptions stop.
#include <Standard_Failure.hxx>

#include <exception>
#include <type_traits>

namespace kora {

// Runs f and returns its result, or a value-initialised result (null, false,
// zero) when Open CASCADE or the standard library throws.
template <class F>
auto Guarded(F&& f) -> decltype(f()) {
  using R = decltype(f());
  try {
    return f();
  } catch (const Standard_Failure&) {
  } catch (const std::exception&) {
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace kora
