# Sanitizer builds. TOVA_SANITIZE_ADDRESS instruments everything built here
# with AddressSanitizer and UndefinedBehaviorSanitizer, TOVA_SANITIZE_THREAD
# with ThreadSanitizer; the two cannot share one build. Undefined behaviour
# stops the program, so a test cannot pass over it.
option(TOVA_SANITIZE_ADDRESS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TOVA_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)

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
