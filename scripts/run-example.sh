#!/usr/bin/env bash
# Sets everything up, builds, and runs the tova command on the bundled
# scenes: the foundation pit first, then the storey, their solids and
# pictures into out/ at the root of the checkout, then the plan of sections
# (an SVG plan view); their quantities on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TOVA_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tova_cli tova_example
for scene in examples/pit.json examples/storey.json examples/plan.json; do
  echo "== $scene"
  "$build/tools/tova" build "$scene" -o out
  "$build/tools/tova" report "$scene"
done
