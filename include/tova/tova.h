#pragma once
// The library, all of it.

#include <kora/kora.h>
#include "tova/Angle.h"
#include "tova/Enums.h"
#include "tova/Tolerance.h"
#include "tova/TovaCrashContext.h"
#include "tova/TovaException.h"
#include "tova/TovaObserver.h"
#include "tova/TovaProcessFunc.h"
