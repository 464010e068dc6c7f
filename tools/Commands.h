#pragma once
#include <string>
#include <vector>

namespace tova_cli {

// Each subcommand takes its arguments (after its name) and returns the
// process's exit status: 0 done, 1 a scene or element that fails, 2 bad usage.
// Scene errors throw CSceneError, which main reports.
using Arguments = std::vector<std::string>;
int RunBuild(const Arguments& args);
int RunReport(const Arguments& args);
int RunCheck(const Arguments& args);
int RunBuffer(const Arguments& args);

// Prints the problem and the usage line on standard error; returns 2.
int UsageError(const std::string& problem);

// Reports elements whose body could not be built on standard error; true
// when there were any.
struct SElementBody;
bool ReportFailures(const std::vector<SElementBody>& bodies);

}  // namespace tova_cli
