/*
 * Builds a scene and runs the full kora check on the bodies, reporting each bad element before it
 * returns 1.
 */
#include <iostream>
#include <sstream>

#include "Commands.h"
#include "SceneBodies.h"

namespace tova_cli {

int RunCheck(const Arguments& args) {
  if (args.size() != 1 || args[0][0] == '-') return UsageError("check needs exactly a scene");
  const SScene scene = ReadScene(args[0]);
  const std::vector<SElementBody> bodies = BuildScene(scene);
  bool failed = ReportFailures(bodies);
  for (const SElementBody& built : bodies) {
    // Elements without a body have nothing to check; those whose build failed are already counted
    // in failed.
    if (!built.body) continue;
    std::ostringstream why;
    if (built.body->IsValid(kora::CBody::kFullCheck, &why)) continue;
    std::cerr << built.element->where << "element \"" << built.element->name << "\" is not valid: " << why.str()
              << "\n";
    failed = true;
  }
  if (failed) return 1;
  std::cout << scene.file << ": " << bodies.size() << " elements, all valid\n";
  return 0;
}

}  // namespace tova_cli
