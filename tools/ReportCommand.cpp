/*
 * Builds the elements of a scene and reports volume, surface area, bounding box and face count for
 * each, then their total, as a text table or one JSON document. RunReport checks the arguments,
 * reads and builds the scene, stops if a build failed, and then measures element by element. Table
 * rows are printed as the loop goes, while JSON rows collect in an array that is written at the
 * end. Figures stay in millimetres until they are printed in the table.
 */
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "Commands.h"
#include "SceneBodies.h"
#include "kora/topology/Polygon.h"

namespace tova_cli {
namespace {

struct SQuantities {
  double volume = 0;       // mm³
  double surfaceArea = 0;  // mm²
  kora::CBox3d box;
  int faces = 0;
};

// A plan region counts its area as its surface, at height 0.
SQuantities Measure(const SElementBody& built) {
  // A plan has no body, so this case must come first. Below it the body is dereferenced unchecked:
  // elements that failed to build have to be stopped before this call.
  if (built.plan) {
    const kora::CBox2d box = built.plan->Box();
    return {0, built.plan->Area(), kora::CBox3d(box.min.x, box.min.y, 0, box.max.x, box.max.y, 0), 0};
  }
  const kora::CBody& body = *built.body;
  return {body.Volume(), body.SurfaceArea(), body.Box(), body.FaceCount()};
}

void Add(SQuantities& total, const SQuantities& q) {
  // Plain sums, so space shared by two elements counts twice.
  total.volume += q.volume;
  total.surfaceArea += q.surfaceArea;
  total.box.Extend(q.box.min);
  total.box.Extend(q.box.max);
  total.faces += q.faces;
}

nlohmann::json ToJson(const SQuantities& q) {
  return {{"volume_mm3", q.volume},
          {"surface_area_mm2", q.surfaceArea},
          {"box_mm", {{"min", {q.box.min.x, q.box.min.y, q.box.min.z}}, {"max", {q.box.max.x, q.box.max.y, q.box.max.z}}}},
          {"faces", q.faces}};
}

// Whole millimetres; + 0.0 turns a rounded -0 into 0.
double Mm(double v) { return std::round(v) + 0.0; }

void PrintRow(const std::string& name, const std::string& kind, const SQuantities& q) {
  // Scales mm³ to m³ and mm² to m²: 2,500,000,000 mm³ prints as 2.5000.
  std::printf("%-14s %-14s %12.4f %12.4f %6d  (%.0f, %.0f, %.0f)-(%.0f, %.0f, %.0f)\n", name.c_str(), kind.c_str(),
              q.volume * 1e-9, q.surfaceArea * 1e-6, q.faces, Mm(q.box.min.x), Mm(q.box.min.y), Mm(q.box.min.z),
              Mm(q.box.max.x), Mm(q.box.max.y), Mm(q.box.max.z));
}

// The kind's own figures: m³ or m² in the table, mm³ or mm² in JSON.
double InMetres(const SQuantity& q) { return q.value * (q.dimension == 3 ? 1e-9 : 1e-6); }
const char* MetreUnit(const SQuantity& q) { return q.dimension == 3 ? "m3" : "m2"; }
std::string JsonKey(const SQuantity& q) { return q.key + (q.dimension == 3 ? "_mm3" : "_mm2"); }

void PrintQuantities(const std::vector<SQuantity>& quantities) {
  for (const SQuantity& q : quantities) std::printf("  %-20s %12.4f %s\n", q.label.c_str(), InMetres(q), MetreUnit(q));
}

}  // namespace

int RunReport(const Arguments& args) {
  std::string scenePath;
  bool json = false;
  for (const std::string& arg : args) {
    if (arg == "--json")
      json = true;
    else if (scenePath.empty() && arg[0] != '-')
      scenePath = arg;
    else
      return UsageError("report: unexpected argument \"" + arg + "\"");
  }
  if (scenePath.empty()) return UsageError("report needs a scene");

  const SScene scene = ReadScene(scenePath);
  const std::vector<SElementBody> bodies = BuildScene(scene);
  // Nothing has gone to standard output from here yet, so a failed build leaves no half-written
  // table or JSON.
  if (ReportFailures(bodies)) return 1;

  SQuantities total;
  nlohmann::json elements = nlohmann::json::array();
  if (!json)
    std::printf("%-14s %-14s %12s %12s %6s  %s\n", "element", "kind", "volume m3", "area m2", "faces",
                "bounding box mm");
  for (const SElementBody& built : bodies) {
    const SQuantities q = Measure(built);
    Add(total, q);
    // Quantities needs a body, so a plan gets an empty list.
    const std::vector<SQuantity> own =
        built.body ? built.element->recipe->Quantities(*built.body) : std::vector<SQuantity>();
    if (json) {
      nlohmann::json row = ToJson(q);
      row["name"] = built.element->name;
      row["kind"] = built.element->kind;
      // The figures sit in an object named after the kind, created by the first of them; a kind
      // without figures gets no such object.
      for (const SQuantity& figure : own) row[built.element->kind][JsonKey(figure)] = figure.value;
      elements.push_back(row);
    } else {
      PrintRow(built.element->name, built.element->kind, q);
      PrintQuantities(own);
    }
  }
  if (json)
    std::cout << nlohmann::json{{"scene", scene.file}, {"elements", elements}, {"total", ToJson(total)}}.dump(2)
              << "\n";
  else
    PrintRow("total", "", total);
  return 0;
}

}  // namespace tova_cli
