#!/usr/bin/env bash
# Sets everything up, checks the format of the lines changed, and builds and tests Vela
# in three configurations, each built once (compiles go through ccache; warnings are
# errors in all three):
#   $VELA_BUILD_DIR (default build/test): AddressSanitizer and UndefinedBehaviorSanitizer,
#     every test (GUI tests under Xvfb), the benchmarks built but not run;
#   the same folder with -tsan: the test programs of threaded code, under ThreadSanitizer;
#   the same folder with -fuzz: clang and libFuzzer, each fuzz target run for
#     $VELA_FUZZ_SECONDS (default 10) from its corpus, several at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/check-format.sh"

build=${VELA_BUILD_DIR:-$root/build/test}
# A shared machine may ask for fewer parallel jobs than it has cores.
jobs=${VELA_JOBS:-$(nproc)}
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_WARNINGS_AS_ERRORS=ON)

cmake -S "$root" -B "$build" "${common[@]}" -DVELA_SANITIZE=address,undefined -DVELA_BENCH=ON
"$root/tools/check-sources.sh" "$build"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

tsan="$build-tsan"
cmake -S "$root" -B "$tsan" "${common[@]}" -DVELA_SANITIZE=thread -DVELA_GUI=OFF
cmake --build "$tsan" -j "$jobs" --target vela_threaded_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$tsan" --output-on-failure -j "$jobs" -L threads

fuzz="$build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" "${common[@]}" -DVELA_FUZZ=ON -DVELA_GUI=OFF \
  -DVELA_FUZZ_SECONDS="${VELA_FUZZ_SECONDS:-10}"
cmake --build "$fuzz" -j "$jobs" --target vela_fuzz_targets
ctest --test-dir "$fuzz" --output-on-failure -j "$jobs" -L fuzz
