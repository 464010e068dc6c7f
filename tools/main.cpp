// tova: scene files in; solids, quantities and display buffers out.
#include <iostream>

#include "Commands.h"
#include "SceneBodies.h"
#include "SceneField.h"

namespace tova_cli {

const char* const kUsage =
    "usage: tova build SCENE -o OUTDIR [--picture-size WIDTHxHEIGHT] [--quiet]\n"
    "       tova report SCENE [--json]\n"
    "       tova check SCENE\n"
    "       tova buffer SCENE --element NAME --sections MASK --index MASK [--tagged] -o FILE\n";

// Returns 2 so a caller can print the problem and end with `return UsageError(...)`; a scene error
// exits with 1 instead.
int UsageError(const std::string& problem) {
  std::cerr << "tova: " << problem << "\n" << kUsage;
  return 2;
}

// Goes through the whole list rather than stopping at the first failure, so one run names each
// failed element. True means at least one failed; an empty list gives false.
bool ReportFailures(const std::vector<SElementBody>& bodies) {
  bool failed = false;
  for (const SElementBody& built : bodies) {
    // Either result counts as success, so `failure` is read only when both are unset.
    if (built.body || built.plan) continue;
    // `element` must be non-null here, and `where` must bring its own trailing separator.
    std::cerr << built.element->where << "element \"" << built.element->name << "\": " << built.failure << "\n";
    failed = true;
  }
  return failed;
}

}  // namespace tova_cli

int main(int argc, char** argv) {
  using namespace tova_cli;
  if (argc < 2) return UsageError("no command");
  const std::string command = argv[1];
  // The argc check above keeps this range valid: `tova check a` gives {"a"}, and a bare `tova
  // check` gives an empty list.
  const Arguments args(argv + 2, argv + argc);
  try {
    if (command == "build") return RunBuild(args);
    if (command == "report") return RunReport(args);
    if (command == "check") return RunCheck(args);
    if (command == "buffer") return RunBuffer(args);
    if (command == "--help" || command == "help") {
      std::cout << kUsage;
      return 0;
    }
    return UsageError("unknown command \"" + command + "\"");
  } catch (const CSceneError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
