#pragma once
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Measure.h"

namespace bench {

// What one run of an operation gave: its result's area and loop count, its
// time, and the peak resident memory it added to the process.
struct RunFigures {
  double area = 0;
  long loops = 0;
  double seconds = 0;
  double peakMb = 0;
  bool ok = false;  // the child ran to its end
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

// One run of f (filling area and loops) in a forked child, so that its peak
// resident memory is its own: the child hands the heap's free pages back,
// resets its peak to what is resident, and counts the rise over it.
template <class F>
RunFigures RunInChild(const F& f) {
  RunFigures figures;
  int pipes[2];
  if (pipe(pipes) != 0) return figures;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipes[0]);
    malloc_trim(0);
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);
      std::fclose(clear);
    }
    RunFigures mine;
    const long before = StatusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    f(mine.area, mine.loops);
    mine.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    mine.peakMb = (StatusKb("VmHWM") - before) / 1024.0;
    mine.ok = true;
    const ssize_t written = write(pipes[1], &mine, sizeof mine);
    _exit(written == static_cast<ssize_t>(sizeof mine) ? 0 : 1);
  }
  close(pipes[1]);
  if (pid < 0 || read(pipes[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) figures = {};
  close(pipes[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return figures;
}

// Times run (the median of reps runs after warmups, the same counts for
// every side), reads its result with read(area, loops) and measures its peak
// memory in a child run of both; with no repetitions the child's one run
// gives the time too.
template <class Run, class Read>
RunFigures MeasureRun(int warmups, int reps, const Run& run, const Read& read) {
  auto both = [&](double& area, long& loops) {
    run();
    read(area, loops);
  };
  const RunFigures child = RunInChild(both);
  if (reps == 0) return child;
  RunFigures figures;
  figures.seconds = MedianSeconds(run, warmups, reps);
  read(figures.area, figures.loops);
  figures.peakMb = child.peakMb;
  figures.ok = child.ok;
  return figures;
}

}  // namespace bench
