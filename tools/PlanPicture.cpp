#include "PlanPicture.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "ElementColours.h"
#include "kora/body/MeshParameter.h"
#include "kora/topology/Polygon.h"

namespace tova_cli {
namespace {

// Chords within a tenth of a millimetre: arcs and ellipses look round at any zoom.
const kora::CMeshParameter kChords(0.1, 0.05);

// The region's loops as closed paths; the fill rule leaves the holes open.
QPainterPath RegionPath(const kora::CPolygon& region) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (int i = 0; i < region.LoopCount(); ++i) {
    std::vector<kora::CVec3f> segments;
    if (!kChords.GetLines(region.GetLoop(i), 0, segments) || segments.empty()) continue;
    path.moveTo(segments[0].x, segments[0].y);
    for (std::size_t k = 1; k < segments.size(); k += 2) path.lineTo(segments[k].x, segments[k].y);
    path.closeSubpath();
  }
  return path;
}

QColor Colour(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

bool WritePlan(const std::vector<SElementBody>& bodies, const std::string& path) {
  std::vector<std::pair<QPainterPath, QColor>> regions;
  QRectF extent;
  for (const SElementBody& built : bodies) {
    if (!built.plan) continue;
    regions.emplace_back(RegionPath(*built.plan), Colour(ElementColour(built.element->kind)));
    extent = extent.united(regions.back().first.boundingRect());
  }
  if (regions.empty() || !(extent.width() > 0 && extent.height() > 0)) return false;
  const double margin = 0.05 * std::max(extent.width(), extent.height());
  extent.adjust(-margin, -margin, margin, margin);

  QSvgGenerator svg;
  svg.setFileName(QString::fromStdString(path));
  svg.setTitle(QStringLiteral("plan"));
  // One unit of the drawing a millimetre of the plan; the picture's nominal
  // size at most 2000 pixels across.
  svg.setViewBox(QRectF(0, 0, extent.width(), extent.height()));
  const double pixels = 2000 / std::max(extent.width(), extent.height());
  svg.setSize(QSize(std::max(1, static_cast<int>(std::lround(extent.width() * pixels))),
                    std::max(1, static_cast<int>(std::lround(extent.height() * pixels)))));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  // The generator writes the painter's font into every group: one of a
  // size, so that readers do not stumble over a size of -1.
  QFont font;
  font.setPixelSize(100);
  painter.setFont(font);
  // Plan y runs north, the drawing's down.
  painter.setTransform(QTransform(1, 0, 0, -1, -extent.left(), extent.bottom()));
  for (const auto& [region, colour] : regions) {
    QColor fill = colour;
    fill.setAlphaF(0.6);
    QPen outline(colour.darker(180));
    outline.setCosmetic(true);
    outline.setWidthF(1.5);
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawPath(region);
  }
  return painter.end() && QFile::exists(QString::fromStdString(path));
}

}  // namespace tova_cli
