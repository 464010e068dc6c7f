#pragma once
// Internal to kernel/body: B-reps of planar faces over shared vertices.
#include <TopoDS_Shape.hxx>

#include <vector>

#include "kora/values/Vec3.h"

namespace kora {

// A face as loops of indices into the point list, outer loop first; all
// faces traverse every shared edge in opposite directions.
using CIndexFace = std::vector<std::vector<int>>;

// The solid bounded by the faces, turned outward; null when a face is not
// planar, the shell is open or the solid has no volume. Four-sided one-loop
// faces from index firstSplittable on become two triangles when they are not
// planar.
TopoDS_Shape BuildPolyhedron(const std::vector<CVec3d>& points, const std::vector<CIndexFace>& faces,
                             size_t firstSplittable);

}  // namespace kora
