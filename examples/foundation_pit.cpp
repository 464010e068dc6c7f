// Builds the example foundation pit and prints what an estimator prices:
// the soil body's volume and surface, the embankment outside the pit, the
// excavation left over, the face count; writes the body as a STEP file
// (the path given, or foundation_pit.step).
#include <cstdio>

#include "examples/pit/FoundationPit.h"
#include "kora/body/BodyExport.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "foundation_pit.step";
  const tova_examples::FoundationPitResult pit = tova_examples::buildFoundationPit();
  if (!pit.body) {
    std::fprintf(stderr, "the pit built nothing\n");
    return 1;
  }
  const double volume = pit.body->Volume();
  std::printf("soil body (slopes, berms, island, embankment): %.3f m3, surface %.3f m2, %d faces, valid %s\n",
              volume / 1e9, pit.body->SurfaceArea() / 1e6, pit.body->FaceCount(), pit.body->IsValid() ? "yes" : "no");
  std::printf("embankment outside the pit: %.3f m3\n", pit.embankmentVolume / 1e9);
  std::printf("excavation (outline over the depth less the soil body inside it): %.3f m3\n",
              (pit.envelopeVolume - (volume - pit.embankmentVolume)) / 1e9);
  std::printf("built in %.3f s\n", pit.seconds);
  if (!kora::WriteStep({pit.body.get()}, path)) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  std::printf("wrote %s\n", path);
  return 0;
}
