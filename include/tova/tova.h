#pragma once
// The library, all of it.

#include <kora/kora.h>
#include "tova/Angle.h"
#include "tova/Enums.h"
#include "tova/Tolerance.h"
