# Sanitizer builds. TOVA_SANITIZE_ADDRESS instruments everything built here
# with AddressSanitizer and UndefinedBehaviorSanitizer, TOVA_SANITIZE_THREAD
# with ThreadSanitizer; the two cannot share one build. Undefined behaviour
# stops the program, so a test cannot pass over it.
option(TOVA_SANITIZE_ADDRESS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TOVA_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
# The libFuzzer build: clang only, everything instrumented for coverage and
# checked by AddressSanitizer and UndefinedBehaviorSanitizer.
option(TOVA_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)
if(TOVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOVA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(TOVA_SANITIZE_ADDRESS ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(TOVA_SANITIZE_ADDRESS AND TOVA_SANITIZE_THREAD)
  message(FATAL_ERROR "TOVA_SANITIZE_ADDRESS and TOVA_SANITIZE_THREAD exclude each other")
endif()

set(TOVA_SANITIZER_FLAGS)
if(TOVA_SANITIZE_ADDRESS)
  set(TOVA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
elseif(TOVA_SANITIZE_THREAD)
  set(TOVA_SANITIZER_FLAGS -fsanitize=thread)
endif()
if(TOVA_SANITIZER_FLAGS)
  list(APPEND TOVA_SANITIZER_FLAGS -fno-omit-frame-pointer)
  add_compile_options(${TOVA_SANITIZER_FLAGS})
  add_link_options(${TOVA_SANITIZER_FLAGS})
endif()

# What the tests need under the sanitizers: the environment of every test
# (quiet suppressions: tests of the command read its standard error),
# and the gtest filter of the tests that cannot run there.
set(TOVA_SANITIZER_TEST_ENVIRONMENT)
set(TOVA_SANITIZER_TEST_FILTER)
if(TOVA_SANITIZE_ADDRESS)
  set(TOVA_SANITIZER_TEST_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")
  # The crash handler takes over the fatal signals that AddressSanitizer
  # handles itself, its tests crash on purpose through undefined behaviour,
  # and its dumps copy raw thread stacks, redzones included: those tests run
  # in the normal build only.
  set(TOVA_SANITIZER_TEST_FILTER "-CrashHandler.*")
elseif(TOVA_SANITIZE_THREAD)
  set(TOVA_SANITIZER_TEST_ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
  # ThreadSanitizer runs threads of its own, which the crash dumps list
  # beside the test's, and handles the fatal signals itself.
  set(TOVA_SANITIZER_TEST_FILTER "-CrashHandler.*")
endif()
