#pragma once
// Line and triangle data for drawing elements: a plan polygon's outline and
// fill, a body's edges and shaded triangles, as single-precision points, in
// vectors or packed into one buffer.
//
// Buffer layout (little-endian 32-bit words, no header, no padding): up to
// four sections in the order outline lines, plan fill, body lines, body
// triangles. Each written section is
//   [tag]                 uint32, when tagged
//   n, n × (x, y, z)      int32, float32 triples
//   [k, k × (x, y, z)]    the normals, body triangles only
//   [m, m × index]        int32, uint32 words, when the section is indexed
// Tags: outline and body lines 0xC800 (indexed 0xE800), plan fill 0x9800
// (0xB800), body triangles 0x8800 (0xA800, or 0xA810 when compressed: each
// index word is then (normal number << 16) | position number into lists of
// distinct positions and normals).
//
// Tolerances come from the mesh parameter manager (the "Default" row of the
// current level) for each element's size; the elementType arguments are
// not used.
#include <vector>

#include "kora/values/Interval.h"
#include "kora/values/Vec2.h"
#include "kora/values/Vec3.h"
#include "tova/Export.h"

namespace kora {
class CBody;
class CMeshParameter;
class CPolygon;
}  // namespace kora

// The bits of indexMask and sectionMask, one per section; sectionMask's
// kDisplayAlways asks for a buffer even when no input is usable.
enum TovaDisplaySectionBits {
  kDisplayOutline = 0x1,
  kDisplayFill = 0x2,
  kDisplayBodyLines = 0x4,
  kDisplayTriangles = 0x8,
  kDisplayAlways = 0x10,
};

// The buffer (release it with delete[]) and its length in size; null and 0
// when there is nothing to write or it would not fit an int.
//
// A usable planPolygon (not null, not empty, valid) serves for outline and
// fill, else linesPolygon and meshPolygon, each if usable; a usable body for
// body lines and triangles, else linesBody and meshBody. A section is written
// when it holds a point or its bit is set in sectionMask; it carries its
// index list when its bit is set in indexMask. Outlines lie at the top level,
// fills at the bottom level: levels' upper + 1 and lower − 1, else the z
// range of the lines body (or of the mesh body) widened by 1, else ±1.
// Extruded bodies get their vertical silhouette lines too. tagged also
// compresses the triangles when that is possible (at most 65535 distinct
// positions and normals). The bool before tagged is not used.
TOVA_API char* innerCreateDisplayDataBuffer(int& size, kora::CPolygon* planPolygon, kora::CBody* body,
                                            kora::CPolygon* linesPolygon, kora::CPolygon* meshPolygon,
                                            kora::CBody* linesBody, kora::CBody* meshBody, long long elementType,
                                            int indexMask, int sectionMask, bool ignored, bool tagged,
                                            const kora::CInterval<double>* levels);
// Two tagged, indexed buffers one after the other: body's lines and
// triangles (both always written), then fallbackBody's triangles when body
// is not usable (its empty lines section always written). Null when the
// first is.
TOVA_API char* innerCreateDisplayDataBuffer(int& size, kora::CBody* body, kora::CBody* fallbackBody,
                                            const kora::CInterval<double>* levels);
// The same with a plan polygon: all four sections of polygon and body, then
// fallbackPolygon's outline (when polygon is not usable) and fallbackBody's
// triangles (when body is not usable), the outline and body lines always written.
TOVA_API char* innerCreateDisplayDataBuffer(int& size, kora::CPolygon* polygon, kora::CBody* body,
                                            kora::CPolygon* fallbackPolygon, kora::CBody* fallbackBody,
                                            const kora::CInterval<double>* levels);

// Appends to each vector given: the polygon's outline and fill at height 0
// (a polygon of exactly two counter-clockwise loops: each loop's lines and
// the fill of the larger one), the body's lines with an extruded body's
// silhouettes, and its triangles (points and normals, both or neither).
TOVA_API void getDisplayDatas(kora::CPolygon* polygon, kora::CBody* body, std::vector<kora::CVec3f>* outlineLines,
                              std::vector<kora::CVec3f>* fill, std::vector<kora::CVec3f>* bodyLines,
                              std::vector<kora::CVec3f>* trianglePoints, std::vector<kora::CVec3f>* triangleNormals,
                              long long elementType);
// The same at the buffer's levels, indexed where an index vector is given.
// Indexed triangles are compressed when possible; compression takes the
// whole of the three triangle vectors, so pass them empty. Silhouettes of an
// extruded body are added only to unindexed body lines.
TOVA_API void getDisplayDatasCompressed(kora::CPolygon* polygon, kora::CBody* body,
                                        std::vector<kora::CVec3f>* outlineLines,
                                        std::vector<unsigned int>* outlineIndices, std::vector<kora::CVec3f>* fill,
                                        std::vector<unsigned int>* fillIndices, std::vector<kora::CVec3f>* bodyLines,
                                        std::vector<unsigned int>* bodyLineIndices,
                                        std::vector<kora::CVec3f>* trianglePoints,
                                        std::vector<kora::CVec3f>* triangleNormals,
                                        std::vector<unsigned int>* triangleIndices, long long elementType,
                                        const kora::CInterval<double>* levels);

// Sets param to the tolerances that the functions above mesh the body with
// (those they start from, adjusted by the mesh parameter manager), so that
// other outputs of the body can hold the same triangles.
TOVA_API void getDisplayMeshParameter(kora::CMeshParameter& param, const kora::CBody* body);

// Vertical segments along the curved faces of an extruded body (nothing for
// any other body): one at the middle of each curve of its base polygon that
// is not a line, two more at the quarters of a closed one, each from the
// base up the extrusion. With indices, each point appended gets its own.
// The parameters are not used.
TOVA_API void wire3dExtrudedBody(kora::CBody* body, kora::CMeshParameter& parameters,
                                 std::vector<kora::CVec3f>& lines, std::vector<unsigned int>* indices);

// An arrow of that length centred on centre along direction (a unit vector)
// at height z: the shaft and two head strokes of length min(length / 3, 600)
// back from the tip at ±135°, as three segments.
TOVA_API void getDirLineData(std::vector<kora::CVec3f>& lines, const kora::CVec2d& centre,
                             const kora::CVec2d& direction, double length, double z);
