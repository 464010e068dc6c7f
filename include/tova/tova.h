#pragma once
// The library, all of it.

#include <kora/kora.h>
#include "tova/Angle.h"
#include "tova/CNNFeature.h"
#include "tova/CNNInputData.h"
#include "tova/CNNKernelIntf.h"
#include "tova/CNNLayer.h"
#include "tova/CNNVectorAdapter.h"
#include "tova/CloudProjBaseInfo.h"
#include "tova/Enums.h"
#include "tova/GeomPredicates.h"
#include "tova/LexiInterfaces.h"
#include "tova/LexiStatisticsInfo.h"
#include "tova/LexiWordStatisticsData.h"
#include "tova/LexiWordStatisticsDataOperator.h"
#include "tova/Md5Digest.h"
#include "tova/StreamUtilities.h"
#include "tova/Tolerance.h"
#include "tova/TovaCrashContext.h"
#include "tova/TovaException.h"
#include "tova/TovaObserver.h"
#include "tova/TovaProcessFunc.h"
