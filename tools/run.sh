#!/usr/bin/env bash
# Sets everything up, builds Vela and starts VelaRemote. Arguments go to the program.
# Build folder: $VELA_BUILD_DIR or build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

build=${VELA_BUILD_DIR:-$root/build/release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELA_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
program="$build/VelaRemote/VelaRemote"
if [[ -x "$program" ]]; then
  exec "$program" "$@"
fi
echo "run.sh: VelaRemote is not built yet; the libraries are in $build" >&2
