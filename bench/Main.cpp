// The benchmark program; started with --fresh_run it runs one job of
// support/FreshRun.h instead, in the fresh process its caller made for it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "support/CsvTables.h"
#include "support/FreshRun.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strncmp(argv[1], bench::kFreshRunFlag, std::strlen(bench::kFreshRunFlag)) == 0)
    return bench::RunFreshJob(argc, argv);
  // CSV goes through tables of their own (the flags are read before the
  // library takes them off the command line).
  const bool csvDisplay = bench::AsksForCsv(argc, argv, "--benchmark_format");
  const bool csvFile = bench::AsksForCsv(argc, argv, "--benchmark_out_format") && bench::NamesOutputFile(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::CsvTables display, file;
  benchmark::RunSpecifiedBenchmarks(csvDisplay ? &display : nullptr, csvFile ? &file : nullptr);
  benchmark::Shutdown();
  return 0;
}
