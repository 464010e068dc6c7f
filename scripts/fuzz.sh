#!/usr/bin/env bash
# Runs the libFuzzer targets, each for the given time:
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Targets: statistics database zip ini boolean (all when none is named).
# Builds them with clang in ${TOVA_FUZZ_BUILD_DIR:-build-fuzz}. Inputs that
# reach new code are kept in that folder (fuzz-work/<target>), not in the
# repository; every input that crashes, leaks, hangs or fails an invariant is
# copied to fuzz/open/<target>/, which the test suite replays once the fault
# is mended and the file moved to fuzz/corpus/<target>/ (fuzz/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(statistics database zip ini boolean)

bash scripts/install-deps.sh fuzz
build=${TOVA_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVA_FUZZ=ON \
  -DTOVA_BUILD_TESTS=OFF -DTOVA_BUILD_BENCH=OFF -DTOVA_BUILD_EXAMPLES=OFF >/dev/null
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" -j"$jobs" --target $(printf 'tova_fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  found="$build/fuzz-found/$target"
  mkdir -p "$work" "$found"
  echo "== $target: ${seconds}s"
  "$build/fuzz/tova_fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$found/" "$work" "fuzz/corpus/$target" 2>"$build/fuzz-$target.log" || true
  grep -E "^stat::(number_of_executed_units|new_units_added|peak_rss_mb)|^SUMMARY|invariant failed" \
    "$build/fuzz-$target.log" | sed 's/^/   /' || true
  shopt -s nullglob
  for artifact in "$found"/*; do
    mkdir -p "fuzz/open/$target"
    cp "$artifact" "fuzz/open/$target/"
    echo "   found: fuzz/open/$target/$(basename "$artifact")"
    status=1
  done
  rm -f "$found"/*
  shopt -u nullglob
done
exit $status
