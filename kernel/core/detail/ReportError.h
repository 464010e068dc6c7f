#pragma once
// Internal to the kernel: the one way its failure paths say what failed.

#if defined(__GNUC__)
#define KORA_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define KORA_PRINTF_LIKE(f, a)
#endif

namespace kora {

// In error-report mode 1, writes "kora: <operation>: <reason>" as one line
// to standard error, the reason formatted as by printf; in any other mode it
// returns at once. Safe from any thread (one write per line), and it
// allocates nothing. Lines longer than a few hundred characters are cut.
void ReportError(const char* operation, const char* format, ...) KORA_PRINTF_LIKE(2, 3);

// Reports a failure for a fixed reason and gives the failed call's answer:
// `if (!polygon) return Failed("Op", "null polygon", nullptr);`
template <class Answer>
Answer Failed(const char* operation, const char* reason, Answer answer) {
  ReportError(operation, "%s", reason);
  return answer;
}

}  // namespace kora
