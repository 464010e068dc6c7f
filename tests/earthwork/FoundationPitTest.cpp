#include <gtest/gtest.h>

#include <cmath>

#include "examples/pit/FoundationPit.h"

namespace {

TEST(FoundationPit, ExamplePitIsOneValidBodyInsideItsEnvelope) {
  const tova_examples::FoundationPitResult pit = tova_examples::buildFoundationPit();
  ASSERT_TRUE(pit.body);
  EXPECT_TRUE(pit.body->IsValid());
  // More than the island (16 m × 10 m × 6 m) and the long south slope's prism, less than the envelope.
  EXPECT_GT(pit.body->Volume(), 16000.0 * 10000 * 6000 + (2000 * 6000 + 6000 * 9000 / 2.0) * 45000 * 0.5);
  EXPECT_LT(pit.body->Volume() - pit.embankmentVolume, pit.envelopeVolume);
  // The embankment: its profile along both sides (3 m crest, 1.5 m of fill at 1 : 1.5) and the
  // corner body round the south-west corner, where the fill reaches r = 3000 + 1.5 z at depth z.
  const double profile = 3000.0 * 1500 + 1500.0 * 2250 / 2;
  const double corner = (std::pow(5250.0, 3) - std::pow(3000.0, 3)) / (3 * 1.5);
  const double embankment = (45000 + 40000) * profile + corner;
  EXPECT_NEAR(pit.embankmentVolume, embankment, 1e-6 * embankment);
  // The arc side stays curved faces, not facets.
  EXPECT_LT(pit.body->FaceCount(), 60);
}

}  // namespace
