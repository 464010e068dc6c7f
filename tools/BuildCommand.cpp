/*
 * Builds a whole scene and writes its files into one folder. A scene of plans alone gives a single
 * SVG drawing; any other gives the solid files and then a PNG picture. The files are registered
 * with one COutputFiles and committed together at the end.
 */
#include <filesystem>
#include <iostream>

#include "Commands.h"
#include "OutputFiles.h"
#include "PlanPicture.h"
#include "Progress.h"
#include "SceneBodies.h"
#include "ScenePicture.h"
#include "SolidFiles.h"

namespace tova_cli {

int RunBuild(const Arguments& args) {
  std::string scenePath, outDir;
  SPictureSize pictureSize;
  bool quiet = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if ((args[i] == "-o" || args[i] == "--out") && hasValue)
      outDir = args[++i];
    else if (args[i] == "--picture-size" && hasValue) {
      if (!ParsePictureSize(args[++i], pictureSize))
        return UsageError("build: --picture-size takes WIDTHxHEIGHT, each from 16 to 8192 pixels");
    } else if (args[i] == "--quiet")
      quiet = true;
    else if (scenePath.empty() && args[i][0] != '-')
      scenePath = args[i];
    else
      return UsageError("build: unexpected argument \"" + args[i] + "\"");
  }
  if (scenePath.empty() || outDir.empty()) return UsageError("build needs a scene and -o OUTDIR");

  const SScene scene = ReadScene(scenePath);
  CProgressLine progress(quiet);
  const std::vector<SElementBody> bodies = BuildScene(scene, &progress);
  progress.Clear();
  if (ReportFailures(bodies)) return 1;

  std::error_code error;
  // The error code is not looked at, as the test below decides: a folder that already exists
  // passes, a file of that name does not.
  std::filesystem::create_directories(outDir, error);
  if (!std::filesystem::is_directory(outDir)) {
    std::cerr << outDir << ": cannot be made a folder\n";
    return 1;
  }
  // For scenes/house.json and -o out this is out/house, to which each output adds its own ending.
  const std::string stem =
      (std::filesystem::path(outDir) / std::filesystem::path(scenePath).stem()).string();
  COutputFiles files;
  // Names the file being written and is cleared after the last one succeeds, so a name left here
  // after the branches means failure.
  std::string failed;
  if (PlansOnly(bodies)) {
    // Sections have no solids: their plan is the drawing.
    failed = stem + ".svg";
    progress.Step("drawing " + failed, 1, 1);
    if (WritePlan(bodies, files.Add(failed))) failed.clear();
  } else {
    const CExportedScene exported(bodies);
    // WriteSolidFiles has to leave a name in failed when it returns false, since the test before
    // Commit sees the failure only there.
    if (WriteSolidFiles(exported.Bodies(), stem, files, &progress, failed)) {
      failed = stem + ".png";
      progress.Step("drawing " + failed, 1, 1);
      if (WritePicture(exported.Bodies(), pictureSize, files.Add(failed))) failed.clear();
    }
  }
  progress.Clear();
  // Commit is not reached when a write failed; the temporaries then go with files.
  if (!failed.empty() || !files.Commit()) {
    std::cerr << (failed.empty() ? outDir : failed) << ": could not be written; no output was kept\n";
    return 1;
  }
  for (const std::string& name : files.Names()) std::cout << "wrote " << name << "\n";
  return 0;
}

}  // namespace tova_cli
