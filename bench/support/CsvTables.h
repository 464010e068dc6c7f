#pragma once
// CSV output for the whole benchmark program. The library's CSV reporter
// takes its columns from the first row it prints and aborts on a later row
// with a counter it has not seen, so that one run of several families with
// their own counters could not be written at all. This one starts a new
// table (a blank line, then its header) at each family, and within a
// family wherever a row brings a counter the table lacks; a row without
// one of the table's counters leaves its cell empty.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace bench {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

class CsvTables : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    PrintBasicContext(&GetErrorStream(), context);
    return true;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    if (runs.empty()) return;
    bool fits = m_table && runs.front().run_name.function_name == m_family;
    for (const Run& run : runs)
      for (const auto& counter : run.counters)
        fits = fits && m_counters.count(counter.first) > 0;
    if (!fits) {
      if (m_table) GetOutputStream() << '\n';
      m_table = std::make_unique<benchmark::CSVReporter>();
      m_table->SetOutputStream(&GetOutputStream());
      m_table->SetErrorStream(&GetErrorStream());
      m_family = runs.front().run_name.function_name;
      m_counters.clear();
      for (const Run& run : runs)
        for (const auto& counter : run.counters) m_counters.insert(counter.first);
    }
    m_table->ReportRuns(runs);
  }

 private:
  std::unique_ptr<benchmark::CSVReporter> m_table;
  std::string m_family;
  std::set<std::string> m_counters;
};

#pragma GCC diagnostic pop

// Whether the command line asks for CSV through this flag ("--benchmark_format"
// or "--benchmark_out_format").
inline bool AsksForCsv(int argc, char** argv, const char* flag) {
  const std::string wanted = std::string(flag) + "=csv";
  for (int i = 1; i < argc; ++i)
    if (wanted == argv[i]) return true;
  return false;
}

// Whether the command line names an output file (--benchmark_out=...).
inline bool NamesOutputFile(int argc, char** argv) {
  static const char kFlag[] = "--benchmark_out=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0 && argv[i][sizeof kFlag - 1] != '\0') return true;
  return false;
}

}  // namespace bench
