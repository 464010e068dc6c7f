#pragma once
#include <memory>
#include <vector>

#include "kora/core/Export.h"
#include "kora/core/RefPtr.h"
#include "kora/core/Referenced.h"
#include "kora/values/Box3.h"
#include "kora/values/Coord3.h"
#include "kora/values/Vec3.h"

namespace kora {

struct CFaceShape;
class CEdge;
class CFaceAccess;
class CPolygon;

// A bounded face of a body, oriented: its normal points out of the body.
class KORA_API CFace : public CReferenced {
 public:
  CFace(const CFace& other);
  CFace& operator=(const CFace&) = delete;
  ~CFace() override;

  bool IsPlane() const;
  // The outward unit normal: exact for a plane, at the middle of the
  // parameter box otherwise; zero for a degenerate face.
  CVec3d Normal() const;
  // A point of a plane face (the first vertex); for other faces the point at
  // the middle of the parameter box.
  CVec3d Point() const;
  double Area() const;
  CBox3d Box() const;
  // The edges of every loop, outer loop first, each loop in its order around
  // the face (counter-clockwise seen against the normal for the outer loop).
  std::vector<CRefPtr<CEdge>> GetEdges() const;
  // The vertices of each loop of a face with straight edges, in that order;
  // empty when an edge is curved.
  std::vector<std::vector<CVec3d>> GetLoopPoints() const;

 private:
  friend class CFaceAccess;
  friend CFace* CreatePlanarFace(const CCoord3d&, const CPolygon*);
  CFace();
  std::unique_ptr<CFaceShape> m_shape;
};

// The region of a polygon of one outer loop (and its holes) in the frame's
// xy plane ((x, y) at O + x·X + y·Y), facing along X × Y: a new face, unreferenced.
// Null for a null or invalid polygon, several outer loops or a degenerate frame.
KORA_API CFace* CreatePlanarFace(const CCoord3d& frame, const CPolygon* polygon);

}  // namespace kora
