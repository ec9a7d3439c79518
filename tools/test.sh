#!/usr/bin/env bash
# Sets everything up, builds Vela with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (GUI tests under Xvfb). Build folder: $VELA_BUILD_DIR or build/test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

build=${VELA_BUILD_DIR:-$root/build/test}
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_SANITIZE=address,undefined
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The code that runs worker threads, once more under ThreadSanitizer.
tsan="$build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_SANITIZE=thread -DVELA_GUI=OFF
cmake --build "$tsan" -j "$jobs" --target ModelTests
TSAN_OPTIONS=halt_on_error=1 "$tsan/tests/model/ModelTests" --gtest_filter='SocketComm.*' --gtest_brief=1
