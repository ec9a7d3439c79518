#!/usr/bin/env bash
# Sets everything up, checks the format of the lines changed, builds Vela with
# AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors, benchmarks
# are built too) and runs every test (GUI tests under Xvfb); then builds and runs the
# threaded code under ThreadSanitizer. Build folders: $VELA_BUILD_DIR (default
# build/test) and the same with -tsan; compiles go through ccache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/check-format.sh"

build=${VELA_BUILD_DIR:-$root/build/test}
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_SANITIZE=address,undefined \
  -DVELA_WARNINGS_AS_ERRORS=ON -DVELA_BENCH=ON
"$root/tools/check-sources.sh" "$build"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The code that runs worker threads, once more under ThreadSanitizer.
tsan="$build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_SANITIZE=thread -DVELA_GUI=OFF \
  -DVELA_WARNINGS_AS_ERRORS=ON
cmake --build "$tsan" -j "$jobs" --target ModelTests
TSAN_OPTIONS=halt_on_error=1 "$tsan/tests/model/ModelTests" --gtest_filter='SocketComm.*' --gtest_brief=1
