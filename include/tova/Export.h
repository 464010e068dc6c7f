#pragma once
// TOVA_API marks what libtova exports; everything else is hidden inside the
// library (it is built with hidden visibility).
#if defined(_WIN32)
#if defined(TOVA_BUILDING)
#define TOVA_API __declspec(dllexport)
#else
#define TOVA_API __declspec(dllimport)
#endif
#else
#define TOVA_API __attribute__((visibility("default")))
#endif
