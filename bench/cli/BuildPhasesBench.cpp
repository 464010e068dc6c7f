// `tova build` on the bundled scenes, phase by phase as the command runs
// them: reading the scene, building the elements, writing the solid files
// (STEP, STL, glTF) and drawing the picture. Each phase's mean time per run
// is a counter; "drawn_per_built" is (export + picture) / building.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <stdexcept>
#include <string>

#include "OutputFiles.h"
#include "SceneBodies.h"
#include "ScenePicture.h"
#include "SolidFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes a scene through reading, building, export and drawing in each iteration, adding each
// phase's wall time to its own running total. The clock restarts just before each phase, so the
// check for missing bodies and the final commit go untimed. A failed step throws, so no figures
// come from incomplete output.
double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BuildPhases(benchmark::State& state, const char* sceneName) {
  const std::string scenePath = std::string(TOVA_SOURCE_DIR) + "/examples/" + sceneName + ".json";
  // Removed with its contents when the function returns; every iteration writes to the same stem
  // inside it.
  QTemporaryDir dir;
  if (!dir.isValid()) throw std::runtime_error("no temporary folder");
  const std::string stem = dir.path().toStdString() + "/" + sceneName;
  double reading = 0, building = 0, exporting = 0, drawing = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const tova_cli::SScene scene = tova_cli::ReadScene(scenePath);
    reading += Seconds(start);

    start = Clock::now();
    const std::vector<tova_cli::SElementBody> bodies = tova_cli::BuildScene(scene);
    building += Seconds(start);
    for (const tova_cli::SElementBody& built : bodies)
      if (!built.body) throw std::runtime_error(built.element->name + ": " + built.failure);

    start = Clock::now();
    tova_cli::COutputFiles files;
    // Made inside the export timing, so its cost counts there; the picture reuses it.
    const tova_cli::CExportedScene exported(bodies);
    std::string failed;
    if (!tova_cli::WriteSolidFiles(exported.Bodies(), stem, files, nullptr, failed)) throw std::runtime_error(failed);
    exporting += Seconds(start);

    start = Clock::now();
    if (!tova_cli::WritePicture(exported.Bodies(), tova_cli::SPictureSize(), files.Add(stem + ".png")))
      throw std::runtime_error("no picture");
    drawing += Seconds(start);
    // Four names: the three solid files and the picture.
    if (!files.Commit() || files.Names().size() != 4) throw std::runtime_error("outputs not kept");
    benchmark::DoNotOptimize(bodies.data());
  }
  // Mean milliseconds from a total in seconds: 0.6 s over 20 iterations gives 30.
  const auto mean = [&](double seconds) {
    return benchmark::Counter(seconds * 1e3 / static_cast<double>(state.iterations()));
  };
  state.counters["read_ms"] = mean(reading);
  state.counters["build_ms"] = mean(building);
  state.counters["export_ms"] = mean(exporting);
  state.counters["picture_ms"] = mean(drawing);
  // Totals suffice here, as the iteration count cancels: (0.2 + 0.1) / 0.6 gives 0.5.
  state.counters["drawn_per_built"] = (exporting + drawing) / building;
}

BENCHMARK_CAPTURE(BuildPhases, storey, "storey")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildPhases, pit, "pit")->Unit(benchmark::kMillisecond);

}  // namespace
