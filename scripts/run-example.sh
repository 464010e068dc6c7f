#!/usr/bin/env bash
# Sets everything up, builds, and runs the tova command on the bundled
# storey: its solids into out/ and its quantities on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TOVA_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tova_cli tova_example
"$build/tools/tova" build examples/storey.json -o out
"$build/tools/tova" report examples/storey.json
