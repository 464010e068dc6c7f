#pragma once
#include "kora/body/Body.h"
#include "kora/core/Export.h"
#include "kora/core/RefPtr.h"
#include "kora/values/Coord3.h"

namespace kora {

class CPolygon;

// A planar polygon extruded along a vector (type code 1403). The base
// polygon lies in the xy plane of the base frame, (x, y) at
// O + x·X + y·Y; the body sweeps it by ExtrusionVector() × ExtrusionLength().
class KORA_API CExtrudedBody : public CBody {
 public:
  // The polygon extruded along the frame's z axis by height. copyPolygon:
  // the body keeps a clone of the polygon; otherwise it keeps the polygon
  // itself by one reference (a polygon handed over unreferenced is then
  // freed with the body). A null or invalid polygon, a height of at most
  // g_DistEpsilon, or a degenerate frame (zero or non-finite axes, x and y
  // not orthonormal, z in the xy plane) give an empty body.
  CExtrudedBody(const CCoord3d& frame, double height, CPolygon* polygon, bool copyPolygon);
  // The same along any vector not in the base plane (normalised here) by length.
  CExtrudedBody(const CCoord3d& frame, CPolygon* polygon, const CVec3d& vector, double length, bool copyPolygon);
  CExtrudedBody(const CExtrudedBody& other);
  CExtrudedBody* Clone() const override { return new CExtrudedBody(*this); }

  const CCoord3d& BaseFrame() const { return m_frame; }
  const CPolygon* BasePolygon() const { return m_polygon.get(); }
  // Unit vector.
  const CVec3d& ExtrusionVector() const { return m_vector; }
  double ExtrusionLength() const { return m_length; }

 protected:
  // Similarities carry the frame, polygon and vector along.
  bool TransformData(const CMatrix4<double>& m) override;

 private:
  friend class GBodyBuilder;
  // As the public constructor; fullCheck false checks the polygon only for
  // closure and connection.
  CExtrudedBody(const CCoord3d& frame, CPolygon* polygon, const CVec3d& vector, double length, bool copyPolygon,
                bool fullCheck);
  void Build(bool fullCheck);

  CCoord3d m_frame;
  CRefPtr<CPolygon> m_polygon;
  CVec3d m_vector;
  double m_length;
};

}  // namespace kora
