/*
 * Writes the display data of one named scene element to a file. The scene is read whole, but only
 * the chosen element is built; its plan and body go to innerCreateDisplayDataBuffer with the two
 * masks, and the resulting bytes go out through WriteFileAtomically. Bad arguments end in
 * UsageError before the scene is read, and later failures print a message and return 1.
 */
#include <iostream>
#include <memory>

#include "Commands.h"
#include "OutputFiles.h"
#include "SceneBodies.h"
#include "tova/DisplayData.h"

namespace tova_cli {
namespace {

// A mask in decimal or 0x hexadecimal, within the section bits; -1 if not.
int ParseMask(const std::string& text) {
  try {
    std::size_t used = 0;
    // Base 0 takes the base from the prefix, so 31 and 0x1F give the same mask.
    const unsigned long value = std::stoul(text, &used, 0);
    // used must reach the end of the text, or 12abc would pass as 12.
    if (used == text.size() && value <= 0x1F) return static_cast<int>(value);
  } catch (const std::exception&) {
  }
  // Text that stoul throws on, such as a word or a number too large for it, ends here together
  // with masks above 0x1F.
  return -1;
}

}  // namespace

int RunBuffer(const Arguments& args) {
  std::string scenePath, elementName, outPath;
  // -1 stands for a mask not given as well as for one ParseMask refused, so one test after the
  // loop covers both.
  int sections = -1, index = -1;
  bool tagged = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // An option that comes last without its value matches no branch below and ends in the usage
    // error.
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--element" && hasValue)
      elementName = args[++i];
    else if (args[i] == "--sections" && hasValue)
      sections = ParseMask(args[++i]);
    else if (args[i] == "--index" && hasValue)
      index = ParseMask(args[++i]);
    else if ((args[i] == "-o" || args[i] == "--out") && hasValue)
      outPath = args[++i];
    else if (args[i] == "--tagged")
      tagged = true;
    else if (scenePath.empty() && args[i][0] != '-')
      scenePath = args[i];
    else
      return UsageError("buffer: unexpected argument \"" + args[i] + "\"");
  }
  if (scenePath.empty() || elementName.empty() || outPath.empty())
    return UsageError("buffer needs a scene, --element NAME and -o FILE");
  if (sections < 0 || index < 0) return UsageError("buffer needs --sections and --index masks from 0 to 0x1F");

  const SScene scene = ReadScene(scenePath);
  const SSceneElement* element = nullptr;
  for (const SSceneElement& candidate : scene.elements)
    if (candidate.name == elementName) element = &candidate;
  if (!element) {
    std::cerr << scenePath << ": no element named \"" << elementName << "\"\n";
    return 1;
  }
  const SElementBody built = BuildElement(*element);
  if (ReportFailures({built})) return 1;

  // Passed to the call below, which sets it to the byte count of the buffer it returns.
  int size = 0;
  // The display functions take non-const pointers; they only read.
  const std::unique_ptr<char[]> buffer(innerCreateDisplayDataBuffer(size, const_cast<kora::CPolygon*>(built.plan),
                                                                    built.body.get(), nullptr, nullptr, nullptr,
                                                                    nullptr, 0, index, sections, false, tagged, nullptr));
  if (!buffer) {
    std::cerr << elementName << ": nothing to write for these sections\n";
    return 1;
  }
  if (!WriteFileAtomically(outPath, buffer.get(), static_cast<std::size_t>(size))) {
    std::cerr << outPath << ": cannot be written\n";
    return 1;
  }
  std::cout << "wrote " << outPath << " (" << size << " bytes)\n";
  return 0;
}

}  // namespace tova_cli
