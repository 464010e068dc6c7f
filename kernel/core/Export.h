#pragma once
// KORA_API marks what libkora exports; everything else is hidden inside the
// library (it is built with hidden visibility).
#if defined(_WIN32)
#if defined(KORA_BUILDING)
#define KORA_API __declspec(dllexport)
#else
#define KORA_API __declspec(dllimport)
#endif
#else
#define KORA_API __attribute__((visibility("default")))
#endif
