#pragma once
#include <iosfwd>
#include <memory>
#include <vector>

#include "kora/core/Export.h"
#include "kora/core/Geometry.h"
#include "kora/core/RefPtr.h"
#include "kora/values/Box3.h"

namespace kora {

struct CBodyShape;
class CBodyAccess;
class CFace;
class CEdge;
class CPolyhedronBody;
class CTopoTrack;

// A solid (or a set of solids) held as an Open CASCADE B-rep. A body is never
// changed in place by the operators: Booleans, builders and splits return new
// bodies. The subclasses keep what they were made from where callers read it
// back. Transform keeps that data in step with the B-rep; where it cannot
// follow (a shear of an extrusion), the body answers Type() 1401 from then on
// and its subclass data must no longer be read.
class KORA_API CBody : public CGeometry {
 public:
  // Type codes answered by Type().
  enum BodyType {
    kBrepBody = 1401,        // any B-rep: results of Booleans, sweeps, splits
    kPolyhedronBody = 1402,  // planar faces with straight edges, kept as point loops
    kExtrudedBody = 1403,    // a planar polygon extruded along a vector
    kCuboidBody = 1404,      // an axis-aligned box
    kPrimitiveBody = 1405,   // a sphere or a cone
  };

  // Bits of the check mask of IsValid. All but kCheckAnalysis take time
  // linear in the body's size; the analysis takes longer than most
  // operations (half a second for a solid of a thousand faces), so it is
  // outside the library's default mask and runs only when asked.
  enum CheckBits {
    kCheckNotEmpty = 0x0001,     // holds at least one face
    kCheckWires = 0x0002,        // every wire of every face closed
    kCheckClosed = 0x0004,       // every shell closed (each edge shared by two faces)
    kCheckPositive = 0x0008,     // every solid's volume positive (faces oriented outward)
    kCheckFinite = 0x0010,       // every vertex finite and within 1e9 of the origin
    kCheckAnalysis = 0x0020,     // Open CASCADE's topology and geometry analysis passes
    kCheckSolidsOnly = 0x1000,   // no face, edge or vertex outside a solid
  };
  // The library's mask.
  static constexpr int kDefaultCheck = 0x101F;
  static constexpr int kFullCheck = kDefaultCheck | kCheckAnalysis;
  // What the operators check their operands and results with: the default
  // less the volume, which costs as much as a small Boolean.
  static constexpr int kStructuralCheck = kDefaultCheck & ~kCheckPositive;

  CBody(const CBody& other);
  CBody& operator=(const CBody&) = delete;
  ~CBody() override;

  int Type() const { return m_type; }
  // A deep copy (no Open CASCADE data shared), unreferenced.
  CBody* Clone() const override = 0;
  // Applies a row-vector matrix. Similarities (mirrors included) keep the
  // geometry exact; a general affine map turns curved faces into splines.
  // False (body unchanged) for a singular, projective or non-finite matrix.
  bool Transform(const CMatrix4<double>& m) override;

  // The tight box of the geometry; an invalid box for an empty body.
  CBox3d Box() const;
  bool IsEmpty() const;
  // The checks of mask (CheckBits) all pass; failures are described on report when given.
  bool IsValid(int checkMask = kDefaultCheck, std::ostream* report = nullptr) const;
  double Volume() const;
  double SurfaceArea() const;
  int SolidCount() const;

  // Unites faces that lie on one surface and edges on one curve, within the
  // distance and angle tolerances. The merged B-rep replaces the body's only
  // when it keeps the volume (relative 1e-9) and the structural checks; otherwise the body
  // is left as it was and false is returned. The point set does not change,
  // so subclass data stays true.
  bool MergeFaces(double tolerance, double angleTolerance, CTopoTrack* track);

  // The body as a polyhedron (planar faces, straight edges), new and
  // unreferenced; null when a face is curved or an edge is not straight.
  CPolyhedronBody* CreatePolyhedronBody() const;

  // The faces in a fixed order (the order tracks count in), each new.
  std::vector<CRefPtr<CFace>> GetFaces() const;
  std::vector<CRefPtr<CEdge>> GetEdges() const;
  int FaceCount() const;

 protected:
  explicit CBody(int type);
  // Subclasses bring their data along with a map of the B-rep; false when it
  // cannot follow, which turns the body into a plain B-rep.
  virtual bool TransformData(const CMatrix4<double>& m) { (void)m; return true; }

 private:
  friend class CBodyAccess;
  std::unique_ptr<CBodyShape> m_shape;
  int m_type;
};

// The general B-rep body.
class KORA_API CBrepBody : public CBody {
 public:
  CBrepBody() : CBody(kBrepBody) {}
  CBrepBody* Clone() const override { return new CBrepBody(*this); }
};

}  // namespace kora
