#include "ScenePicture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kora/body/BodyTriangles.h"
#include "kora/values/Vec3.h"
#include "tova/DisplayData.h"

namespace tova_cli {
namespace {

using kora::CVec3d;
using kora::CVec3f;

// The isometric view from the south-east and above: the eye direction, and
// the screen's right and up directions.
const CVec3d kEye = CVec3d(1, -1, 1).Normalized();
const CVec3d kRight = CVec3d(1, 1, 0).Normalized();
const CVec3d kUp = kEye.Cross(kRight);
// Light from behind the viewer's left shoulder.
const CVec3d kLight = CVec3d(0.3, -1, 1.4).Normalized();

struct SScreenPoint {
  double x, y;   // pixels, y down
  double depth;  // larger is nearer the eye
};

struct STriangle {
  SScreenPoint p[3];
  QColor colour;
};

enum class EShown { kNone, kPart, kWhole };

struct SBodyData {
  std::vector<CVec3f> lines, points;  // segments, triangles
  QColor colour;
};

// Maps model points to pixels so that the whole model fits with a margin.
class CView {
 public:
  CView(const std::vector<SBodyData>& data, const SPictureSize& size) {
    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[2] = {-lo[0], -lo[1]};
    for (const SBodyData& body : data)
      for (const std::vector<CVec3f>* points : {&body.points, &body.lines})
        for (const CVec3f& p : *points) {
          const double xy[2] = {Dot(p, kRight), Dot(p, kUp)};
          for (int i = 0; i < 2; ++i) {
            lo[i] = std::min(lo[i], xy[i]);
            hi[i] = std::max(hi[i], xy[i]);
          }
        }
    const double margin = 0.05;
    const double span = std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-9});
    m_scale = std::min(size.width * (1 - 2 * margin) / std::max(hi[0] - lo[0], span * 1e-6),
                       size.height * (1 - 2 * margin) / std::max(hi[1] - lo[1], span * 1e-6));
    m_centre[0] = (lo[0] + hi[0]) / 2;
    m_centre[1] = (lo[1] + hi[1]) / 2;
    m_half[0] = size.width / 2.0;
    m_half[1] = size.height / 2.0;
  }

  SScreenPoint operator()(const CVec3f& p) const {
    return {m_half[0] + (Dot(p, kRight) - m_centre[0]) * m_scale, m_half[1] - (Dot(p, kUp) - m_centre[1]) * m_scale,
            Dot(p, kEye) * m_scale};
  }

 private:
  static double Dot(const CVec3f& p, const CVec3d& d) { return p.x * d.x + p.y * d.y + p.z * d.z; }
  double m_scale = 1;
  double m_centre[2] = {0, 0};
  double m_half[2] = {0, 0};
};

// The nearest face at each pixel, so that edge lines behind faces are left out.
class CDepthBuffer {
 public:
  CDepthBuffer(int width, int height)
      : m_width(width), m_height(height), m_depth(std::size_t(width) * height, -std::numeric_limits<float>::max()) {}

  void Add(const STriangle& t) {
    ForEachPixel(t, [&](float& nearest, float depth) {
      nearest = std::max(nearest, depth);
      return false;
    });
  }

  // How much of the triangle is its own, within slack, once every face is
  // added. A triangle that covers no pixel centre goes by its first corner.
  EShown Shown(const STriangle& t, double slack) {
    bool seen = false, hidden = false;
    ForEachPixel(t, [&](float& nearest, float depth) {
      (depth + slack >= nearest ? seen : hidden) = true;
      return seen && hidden;
    });
    if (seen) return hidden ? EShown::kPart : EShown::kWhole;
    if (hidden) return EShown::kNone;
    return Seen(t.p[0].x, t.p[0].y, t.p[0].depth, slack) ? EShown::kWhole : EShown::kNone;
  }

  // A point of a line is seen when no face lies in front of it by more than slack.
  bool Seen(double x, double y, double depth, double slack) const {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (ix < 0 || iy < 0 || ix >= m_width || iy >= m_height) return true;
    // The nearest of the pixel and its neighbours: a line on a face's rim is
    // seen even where the rim pixel belongs to the face behind.
    float nearest = std::numeric_limits<float>::max();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = ix + dx, ny = iy + dy;
        if (nx >= 0 && ny >= 0 && nx < m_width && ny < m_height)
          nearest = std::min(nearest, m_depth[std::size_t(ny) * m_width + nx]);
      }
    return depth + slack >= nearest;
  }

 private:
  // Calls f(buffer depth, triangle depth) at every pixel centre inside the
  // triangle until it returns true; whether it did. Row by row: the span of
  // a row is where the three edges agree, and the depth steps along it.
  template <class F>
  bool ForEachPixel(const STriangle& t, F&& f) {
    const SScreenPoint &a = t.p[0], &b = t.p[1], &c = t.p[2];
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - a.x, vy = c.y - a.y;
    const double area = ux * vy - vx * uy;
    if (!(std::fabs(area) > 1e-12)) return false;
    const double stepX = ((b.depth - a.depth) * vy - (c.depth - a.depth) * uy) / area;
    const double stepY = ((c.depth - a.depth) * ux - (b.depth - a.depth) * vx) / area;
    const double sign = area > 0 ? 1 : -1;
    const SScreenPoint* edges[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      const double py = y + 0.5;
      double lo = 0, hi = m_width;
      for (const auto& edge : edges) {
        // Inside where sign · ((q - p) × (P - p)) >= 0, linear in P's x.
        const SScreenPoint &p = *edge[0], &q = *edge[1];
        const double k = sign * (q.y - p.y), constant = sign * ((q.x - p.x) * (py - p.y) + (q.y - p.y) * p.x);
        if (k > 0)
          hi = std::min(hi, constant / k);
        else if (k < 0)
          lo = std::max(lo, constant / k);
        else if (constant < 0)
          hi = -1;
      }
      const int xs = std::max(0, static_cast<int>(std::ceil(lo - 0.5)));
      const int xe = std::min(m_width - 1, static_cast<int>(std::floor(hi - 0.5)));
      double depth = a.depth + stepX * (xs + 0.5 - a.x) + stepY * (py - a.y);
      float* row = &m_depth[std::size_t(y) * m_width];
      for (int x = xs; x <= xe; ++x, depth += stepX)
        if (f(row[x], static_cast<float>(depth))) return true;
    }
    return false;
  }

  int m_width, m_height;
  std::vector<float> m_depth;
};

// Keeps what is seen of the triangle: nothing when it is hidden whole, the
// triangle when it is seen whole, and of one seen in part the quarters seen,
// down to a few pixels, so that the order of drawing cannot bring a hidden
// part forward over the face in front of it.
void KeepSeen(const STriangle& t, CDepthBuffer& depth, double slack, int levels, std::vector<STriangle>& kept) {
  const EShown shown = depth.Shown(t, slack);
  if (shown == EShown::kNone) return;
  double longest = 0;
  for (int k = 0; k < 3; ++k)
    longest = std::max(longest, std::hypot(t.p[k].x - t.p[(k + 1) % 3].x, t.p[k].y - t.p[(k + 1) % 3].y));
  if (shown == EShown::kWhole || levels == 0 || longest < 6) {
    kept.push_back(t);
    return;
  }
  // The view is parallel: depth is linear on the screen, so midpoints keep it.
  const auto middle = [&](int i, int j) {
    return SScreenPoint{(t.p[i].x + t.p[j].x) / 2, (t.p[i].y + t.p[j].y) / 2, (t.p[i].depth + t.p[j].depth) / 2};
  };
  const SScreenPoint ab = middle(0, 1), bc = middle(1, 2), ca = middle(2, 0);
  for (const STriangle& quarter : {STriangle{{t.p[0], ab, ca}, t.colour}, STriangle{{ab, t.p[1], bc}, t.colour},
                                   STriangle{{ca, bc, t.p[2]}, t.colour}, STriangle{{ab, bc, ca}, t.colour}})
    KeepSeen(quarter, depth, slack, levels - 1, kept);
}

// Faces turned away from the eye are behind the front ones of a closed body.
bool FacesTheEye(const STriangle& t) {
  return (t.p[1].x - t.p[0].x) * (t.p[2].y - t.p[0].y) - (t.p[2].x - t.p[0].x) * (t.p[1].y - t.p[0].y) < 0;
}

QColor Shaded(const QColor& colour, const CVec3f& a, const CVec3f& b, const CVec3f& c) {
  const CVec3d n = (CVec3d(b) - CVec3d(a)).Cross(CVec3d(c) - CVec3d(a)).Normalized();
  const double light = 0.45 + 0.55 * std::max(0.0, n.x * kLight.x + n.y * kLight.y + n.z * kLight.z);
  return QColor::fromRgbF(colour.redF() * light, colour.greenF() * light, colour.blueF() * light);
}

// Draws the seen parts of a segment, testing one point a pixel along it.
void DrawSeenSegment(QPainter& painter, const CDepthBuffer& depth, const SScreenPoint& a, const SScreenPoint& b,
                     double slack) {
  const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y))));
  int runStart = -1;
  auto at = [&](int i) {
    const double t = double(i) / steps;
    return SScreenPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.depth + (b.depth - a.depth) * t};
  };
  for (int i = 0; i <= steps + 1; ++i) {
    const SScreenPoint p = at(std::min(i, steps));
    const bool seen = i <= steps && depth.Seen(p.x, p.y, p.depth, slack);
    if (seen && runStart < 0) runStart = i;
    if (!seen && runStart >= 0) {
      const SScreenPoint s = at(runStart), e = at(std::min(i - 1, steps));
      painter.drawLine(QPointF(s.x, s.y), QPointF(e.x, e.y));
      runStart = -1;
    }
  }
}

}  // namespace

bool ParsePictureSize(const std::string& text, SPictureSize& size) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != x && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  if (x > 5 || text.size() - x - 1 > 5) return false;
  const int width = std::stoi(text.substr(0, x)), height = std::stoi(text.substr(x + 1));
  if (width < 16 || height < 16 || width > 8192 || height > 8192) return false;
  size = {width, height};
  return true;
}

bool WritePicture(const std::vector<kora::SExportedBody>& bodies, const SPictureSize& size, const std::string& path) {
  std::vector<SBodyData> data(bodies.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Triangles made beforehand are the display's own (the exports make
    // them at its tolerances): only the lines are asked for then.
    const kora::CBodyTriangles* given = bodies[i].triangles;
    std::vector<CVec3f> normals;
    // The display functions take the body by a non-const pointer; they only read it.
    getDisplayDatas(nullptr, const_cast<kora::CBody*>(bodies[i].body), nullptr, nullptr, &data[i].lines,
                    given ? nullptr : &data[i].points, given ? nullptr : &normals, 0);
    if (given)
      for (unsigned index : given->Indices()) data[i].points.push_back(CVec3f(given->Points()[index]));
    const unsigned c = bodies[i].colour == kora::SExportedBody::kNoColour ? 0xC0C0C0 : bodies[i].colour;
    data[i].colour = QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  }
  const CView view(data, size);

  std::vector<STriangle> triangles;
  CDepthBuffer depth(size.width, size.height);
  double nearest = -std::numeric_limits<double>::max(), farthest = -nearest;
  for (const SBodyData& body : data)
    for (std::size_t i = 0; i + 2 < body.points.size(); i += 3) {
      STriangle t{{view(body.points[i]), view(body.points[i + 1]), view(body.points[i + 2])},
                  Shaded(body.colour, body.points[i], body.points[i + 1], body.points[i + 2])};
      if (!FacesTheEye(t)) continue;
      for (const SScreenPoint& p : t.p) {
        nearest = std::max(nearest, p.depth);
        farthest = std::min(farthest, p.depth);
      }
      depth.Add(t);
      triangles.push_back(t);
    }
  if (triangles.empty()) return false;
  const double slack = std::max(1.5, (nearest - farthest) * 2e-3);
  std::vector<STriangle> seen;
  for (const STriangle& t : triangles) KeepSeen(t, depth, slack, 8, seen);
  triangles.swap(seen);
  // Far faces first, so that near ones cover them.
  std::sort(triangles.begin(), triangles.end(), [](const STriangle& a, const STriangle& b) {
    return a.p[0].depth + a.p[1].depth + a.p[2].depth < b.p[0].depth + b.p[1].depth + b.p[2].depth;
  });

  QImage image(size.width, size.height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPolygonF polygon(3);
  for (const STriangle& t : triangles) {
    for (int k = 0; k < 3; ++k) polygon[k] = QPointF(t.p[k].x, t.p[k].y);
    // The outline in the fill's colour closes the hairline gaps between neighbours.
    painter.setPen(QPen(t.colour, 0.8));
    painter.setBrush(t.colour);
    painter.drawPolygon(polygon);
  }
  painter.setPen(QPen(QColor(40, 40, 40), 1.2));
  for (const SBodyData& body : data)
    for (std::size_t i = 0; i + 1 < body.lines.size(); i += 2)
      DrawSeenSegment(painter, depth, view(body.lines[i]), view(body.lines[i + 1]), slack);
  painter.end();
  // zlib's fastest level: the picture's flat shades pack well at any level,
  // and the default level costs more than drawing it.
  return image.save(QString::fromStdString(path), "PNG", 80);
}

}  // namespace tova_cli
