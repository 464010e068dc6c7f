#pragma once
// The library, all of it.

#include <kora/kora.h>
