#pragma once
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Measure.h"

namespace bench {

// What one run of an operation gave: its result's area and loop count, its
// time, and the peak resident memory it added to the process.
struct RunFigures {
  double area = 0;
  long loops = 0;
  double seconds = 0;
  double peakMb = 0;
  bool ok = false;  // the run came to its end
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), 0 when unreadable.
inline long StatusKb(const char* field) {
  long kb = 0;
  char line[256];
  const std::size_t length = std::strlen(field);
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, field, length) == 0 && line[length] == ':') kb = std::atol(line + length + 1);
    std::fclose(f);
  }
  return kb;
}

// One run of f (filling area and loops) here: its time and the rise of the
// peak resident memory over what is resident before it (the heap's free
// pages handed back first, the peak reset).
template <class F>
RunFigures MeasureOnce(const F& f) {
  malloc_trim(0);
  if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", clear);
    std::fclose(clear);
  }
  RunFigures figures;
  const long before = StatusKb("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  f(figures.area, figures.loops);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.peakMb = (StatusKb("VmHWM") - before) / 1024.0;
  figures.ok = true;
  return figures;
}

// Times run (the median of reps runs after warmups, the same counts for
// every side) and reads its result with read(area, loops); with no
// repetitions, one run measured by MeasureOnce gives time and memory.
template <class Run, class Read>
RunFigures MeasureRun(int warmups, int reps, const Run& run, const Read& read) {
  if (reps == 0)
    return MeasureOnce([&](double& area, long& loops) {
      run();
      read(area, loops);
    });
  RunFigures figures;
  figures.seconds = MedianSeconds(run, warmups, reps);
  read(figures.area, figures.loops);
  figures.ok = true;
  return figures;
}

// Jobs a benchmark can run in a fresh process of the benchmark program
// (started again with --fresh_run), so that a peak memory figure never
// inherits a heap that earlier runs have cut up. A job builds its inputs
// from its arguments and measures one run (MeasureRun with no repetitions).
using FreshJob = RunFigures (*)(const std::vector<long>& args);

inline std::map<std::string, FreshJob>& FreshJobs() {
  static std::map<std::string, FreshJob> jobs;
  return jobs;
}

struct RegisterFreshJob {
  RegisterFreshJob(const char* name, FreshJob job) { FreshJobs()[name] = job; }
};

constexpr const char* kFreshRunFlag = "--fresh_run=";

// job(args) in a fresh process; ok is false when it did not come to its end.
inline RunFigures RunFresh(const std::string& job, const std::vector<long>& args) {
  RunFigures figures;
  int pipes[2];
  if (pipe(pipes) != 0) return figures;
  std::vector<std::string> words{"tova_bench", kFreshRunFlag + job, std::to_string(pipes[1])};
  for (long a : args) words.push_back(std::to_string(a));
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipes[0]);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(pipes[1]);
  if (pid < 0 || read(pipes[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) figures = {};
  close(pipes[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) figures.ok = false;
  return figures;
}

// The fresh process's part (from main): argv is the program, the flag with
// the job's name, the descriptor to write its figures to, its arguments.
// Returns the exit code.
inline int RunFreshJob(int argc, char** argv) {
  const auto found = FreshJobs().find(argv[1] + std::strlen(kFreshRunFlag));
  if (argc < 3 || found == FreshJobs().end()) return 2;
  const int fd = std::atoi(argv[2]);
  std::vector<long> args;
  for (int i = 3; i < argc; ++i) args.push_back(std::atol(argv[i]));
  const RunFigures figures = found->second(args);
  const ssize_t written = write(fd, &figures, sizeof figures);
  return written == static_cast<ssize_t>(sizeof figures) ? 0 : 1;
}

}  // namespace bench
