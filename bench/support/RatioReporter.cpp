// main() of the benchmark programs: runs them as usual, then prints, for every
// pair named "<case>/ours" and "<case>/reference", our time per iteration
// divided by the reference's (below 1 means we are faster).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the median stands for the case; without, the single run.
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      auto slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      double& slot = cases_[name.substr(0, slash)][name.substr(slash + 1)];
      if (median || slot == 0) slot = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, sides] : cases_) {
      auto ours = sides.find("ours");
      auto reference = sides.find("reference");
      if (ours == sides.end() || reference == sides.end() || reference->second <= 0) continue;
      std::printf("ratio %-40s %.3f (ours / reference, time per iteration)\n", name.c_str(),
                  ours->second / reference->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> cases_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
