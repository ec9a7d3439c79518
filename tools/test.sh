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
