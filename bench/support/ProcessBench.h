// Helpers of the benchmarks that time whole processes, ours and a reference
// tool's, on the same input file.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Runs a program (searched on PATH) with its standard output on /dev/null;
// true when it exits 0.
bool RunQuietly(const std::vector<std::string>& arguments);

// Times one run of the command per iteration.
void TimeProcess(benchmark::State& state, const std::vector<std::string>& command);

// Writes a PPM picture with smooth gradients, edges and some noise, like a
// photograph as far as encoders and scalers care.
void WriteSyntheticPhoto(const std::filesystem::path& path, int width, int height);

// A new folder under the temporary directory, removed when the program exits.
std::filesystem::path ScratchFolder(const std::string& name);

}  // namespace bench
