#include <filesystem>
#include <iostream>

#include "Commands.h"
#include "OutputFiles.h"
#include "SceneBodies.h"
#include "kora/body/BodyExport.h"
#include "kora/body/MeshParameter.h"

namespace tova_cli {

int RunBuild(const Arguments& args) {
  std::string scenePath, outDir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "-o" || args[i] == "--out") && i + 1 < args.size())
      outDir = args[++i];
    else if (scenePath.empty() && args[i][0] != '-')
      scenePath = args[i];
    else
      return UsageError("build: unexpected argument \"" + args[i] + "\"");
  }
  if (scenePath.empty() || outDir.empty()) return UsageError("build needs a scene and -o OUTDIR");

  const SScene scene = ReadScene(scenePath);
  const std::vector<SElementBody> bodies = BuildScene(scene);
  if (ReportFailures(bodies)) return 1;

  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (!std::filesystem::is_directory(outDir)) {
    std::cerr << outDir << ": cannot be made a folder\n";
    return 1;
  }
  const std::filesystem::path dir(outDir);
  const std::string stem = std::filesystem::path(scenePath).stem().string();
  COutputFiles files;
  std::vector<const kora::CBody*> solids;
  std::vector<std::string> names;
  for (const SElementBody& built : bodies) {
    solids.push_back(built.body.get());
    names.push_back(built.element->name);
  }
  bool written = kora::WriteStep(solids, names, files.Add((dir / (stem + ".step")).string()));
  // Chords within a millimetre: fine enough for viewing, small enough to mail.
  const kora::CMeshParameter mesh(1.0);
  for (const SElementBody& built : bodies)
    written = written && kora::WriteStl(built.body.get(), mesh,
                                        files.Add((dir / (stem + "-" + built.element->name + ".stl")).string()));
  if (!written || !files.Commit()) {
    std::cerr << outDir << ": the outputs could not be written; none were kept\n";
    return 1;
  }
  for (const std::string& name : files.Names()) std::cout << "wrote " << name << "\n";
  return 0;
}

}  // namespace tova_cli
