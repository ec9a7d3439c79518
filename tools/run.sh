#!/usr/bin/env bash
# Sets everything up, builds Vela and starts VelaRemote. Arguments go to the program.
#   tools/run.sh --simulator [args]   also starts a simulated controller in use
#                                     on 127.0.0.1:80 (user admin, password admin):
#                                     the log-in dialog finds it, its wall is populated
# Build folder: $VELA_BUILD_DIR or build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

simulator=0
if [[ "${1:-}" == "--simulator" ]]; then
  simulator=1
  shift
fi

build=${VELA_BUILD_DIR:-$root/build/release}
# The simulator is a test tool, so it needs the tests configured.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELA_TESTS=$([[ $simulator == 1 ]] && echo ON || echo OFF)
cmake --build "$build" -j "$(nproc)"

if [[ $simulator == 1 ]]; then
  "$build/tests/support/controller/vela-controller-sim" --address 127.0.0.1 --port 80 --demo &
  sim_pid=$!
  trap 'kill $sim_pid 2>/dev/null' EXIT
fi

program="$build/VelaRemote/VelaRemote"
if [[ -x "$program" ]]; then
  "$program" "$@"
  exit $?
fi
echo "run.sh: VelaRemote is not built yet; the libraries are in $build" >&2
if [[ $simulator == 1 ]]; then
  echo "run.sh: the simulated controller runs until you press Ctrl-C" >&2
  wait "$sim_pid"
fi
