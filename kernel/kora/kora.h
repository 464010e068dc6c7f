#pragma once
// The geometry kernel, all of it.

#include "core/ErrorReport.h"
#include "core/Geometry.h"
#include "core/RefPtr.h"
#include "core/Referenced.h"
#include "curves/Arc2d.h"
#include "curves/Curve2d.h"
#include "curves/Line2d.h"
#include "values/Box2.h"
#include "values/Box3.h"
#include "values/Coord3.h"
#include "values/Interval.h"
#include "values/Matrix4.h"
#include "values/Tolerance.h"
#include "values/Vec2.h"
#include "values/Vec3.h"
