#pragma once
// Internal to kernel/body: the boundary where Open CASCADE's exceptions stop.
#include <Standard_Failure.hxx>

#include <exception>
#include <type_traits>

#include "kora/core/detail/ReportError.h"

namespace kora {

// Runs f and returns its result, or a value-initialised result (null, false,
// zero) when Open CASCADE or the standard library throws; the exception is
// reported as a failure of operation.
template <class F>
auto Guarded(const char* operation, F&& f) -> decltype(f()) {
  using R = decltype(f());
  try {
    return f();
  } catch (const Standard_Failure& failure) {
    ReportError(operation, "Open CASCADE raised %s: %s", failure.DynamicType()->Name(),
                failure.GetMessageString());
  } catch (const std::exception& failure) {
    ReportError(operation, "%s", failure.what());
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace kora
