/*
 * Hands out the platform in use: the Linux one, built on first use, unless an override is set.
 */
#include "runtime/platform/Platform.h"

#include "runtime/platform/linux/LinuxPlatform.h"

namespace tova::platform {
namespace {

const Platform* g_override = nullptr;

const Platform& systemPlatform()
{
    static const LinuxPlatform platform;
    return platform;
}

}  // namespace

const Platform& current()
{
    return g_override ? *g_override : systemPlatform();
}

const Platform* setCurrentForTesting(const Platform* platform)
{
    // Never null, so the result can be passed back later to restore the previous state.
    const Platform* previous = g_override ? g_override : &systemPlatform();
    g_override = platform;
    return previous;
}

}  // namespace tova::platform
