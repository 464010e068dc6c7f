// The benchmark program; started with --fresh_run it runs one job of
// support/FreshRun.h instead, in the fresh process its caller made for it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "support/FreshRun.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strncmp(argv[1], bench::kFreshRunFlag, std::strlen(bench::kFreshRunFlag)) == 0)
    return bench::RunFreshJob(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
