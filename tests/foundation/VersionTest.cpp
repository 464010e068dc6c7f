/*
 * Compares the version string each library returns at run time with its header's macro, and checks
 * that KORA_VERSION is its major, minor and patch numbers joined by dots.
 */
#include <gtest/gtest.h>

#include <string>

#include "kora/core/Version.h"
#include "tova/Version.h"

// The shared libraries loaded are the ones these headers describe.
TEST(Version, HeadersAndLoadedLibrariesAgree) {
  EXPECT_EQ(std::string(kora::GetVersion()), KORA_VERSION);
  EXPECT_EQ(std::string(tovaVersion()), TOVA_VERSION);
  EXPECT_EQ(std::string(KORA_VERSION), std::to_string(KORA_VERSION_MAJOR) + "." +
                                           std::to_string(KORA_VERSION_MINOR) + "." +
                                           std::to_string(KORA_VERSION_PATCH));
}
