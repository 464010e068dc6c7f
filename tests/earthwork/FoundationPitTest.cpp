#include <gtest/gtest.h>

#include "examples/pit/FoundationPit.h"

namespace {

TEST(FoundationPit, ExamplePitIsOneValidBodyInsideItsEnvelope) {
  const tova_examples::FoundationPitResult pit = tova_examples::buildFoundationPit();
  ASSERT_TRUE(pit.body);
  EXPECT_TRUE(pit.body->IsValid());
  // More than the island (16 m × 10 m × 6 m) and the long south slope's prism, less than the envelope.
  EXPECT_GT(pit.body->Volume(), 16000.0 * 10000 * 6000 + (2000 * 6000 + 6000 * 9000 / 2.0) * 45000 * 0.5);
  EXPECT_LT(pit.body->Volume(), pit.envelopeVolume);
  // The arc side stays curved faces, not facets.
  EXPECT_LT(pit.body->FaceCount(), 60);
}

}  // namespace
