// main() of the benchmark programs: runs them as usual, then prints, for every
// pair named "<case>/ours" and "<case>/reference", our time per iteration
// divided by the reference's (below 1 means we are faster); a case without a
// reference of its own is set against one it shares with others (below).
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
      if (ours == sides.end()) continue;
      const double reference = ReferenceOf(name);
      if (reference <= 0) continue;
      std::printf("ratio %-40s %.3f (ours / reference, time per iteration)\n", name.c_str(), ours->second / reference);
    }
  }

 private:
  // The case's own reference; without one, a reference shared by several
  // cases: that of the longest case name this one begins with (the cases
  // "PreviewCamera1080p" and "PreviewControllerSource1080p" both set against
  // "Preview/reference"). 0 when there is none.
  double ReferenceOf(const std::string& name) const {
    std::size_t longest = 0;
    double found = 0;
    for (const auto& [other, sides] : cases_) {
      auto reference = sides.find("reference");
      if (reference == sides.end() || name.compare(0, other.size(), other) != 0 || other.size() < longest) continue;
      longest = other.size();
      found = reference->second;
    }
    return found;
  }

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
