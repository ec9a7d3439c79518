#!/usr/bin/env bash
# Sets everything up, builds Vela and starts VelaRemote. Arguments go to the program.
#   tools/run.sh --simulator [args]   the demonstration: also starts a simulated
#       controller in use (user admin, password admin), and runs both in a network
#       namespace of their own, where nothing reaches the machine's network: the
#       controller on 127.0.0.2:80, which the program takes for another machine,
#       found by the log-in dialog's discovery on that namespace's loopback.
# Builds only what it runs: VelaRemote, Lanseek and, for the demonstration, the
# simulator. Build folder: $VELA_BUILD_DIR or build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

simulator=0
if [[ "${1:-}" == "--simulator" ]]; then
  simulator=1
  shift
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: VelaRemote is a desktop program and needs a display (DISPLAY is not set)." >&2
  echo "run.sh: without a desktop: xvfb-run -a -s '-screen 0 1600x1200x24' tools/run.sh ..." >&2
  exit 1
fi

build=${VELA_BUILD_DIR:-$root/build/release}
targets=(VelaRemote Lanseek)
# The simulator is a test tool, so the demonstration needs the tests configured;
# only its own target is built.
tests=OFF
if [[ $simulator == 1 ]]; then
  tests=ON
  targets+=(vela-controller-sim)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELA_WARNINGS_AS_ERRORS=ON -DVELA_TESTS=$tests
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

program="$build/VelaRemote/VelaRemote"
if [[ $simulator == 0 ]]; then
  exec "$program" "$@"
fi

simulator_program="$build/tests/support/controller/vela-controller-sim"
address=127.0.0.2

# Inside the namespace: loopback up and carrying multicast (the log-in dialog's
# discovery), the simulator, then the program; the simulator ends with it.
# Its arguments: the simulator, the controller's address, the program and its arguments.
read -r -d '' stage <<'EOF' || true
set -eu
address=$1
shift
ip link set lo up
ip link set lo multicast on
ip route add 224.0.0.0/4 dev lo
"$0" --demo --address "$address" &
simulator=$!
trap 'kill $simulator 2>/dev/null' EXIT
# The log-in dialog looks for controllers as it opens: the simulator listens first,
# once its live video streams (the first start makes its clip with ffmpeg).
for _ in $(seq 300); do
  (exec 3<>"/dev/tcp/$address/80") 2>/dev/null && break
  sleep 0.1
done
"$@"
EOF

# The program reaches the X server through its socket file; a display over TCP
# (ssh -X) is not reachable from a namespace of its own.
if [[ "${DISPLAY:-}" == :* ]] && unshare -rn true 2>/dev/null; then
  unshare -rn bash -c "$stage" "$simulator_program" "$address" "$program" "$@"
  exit $?
fi

if [[ "${DISPLAY:-}" == :* ]]; then
  echo "run.sh: this system refuses user namespaces (unshare -rn), so the demonstration cannot have a" >&2
  echo "run.sh: network of its own. The simulated controller listens on $address:80 without discovery:" >&2
else
  echo "run.sh: the display $DISPLAY is not reachable from a network namespace of its own, so the" >&2
  echo "run.sh: simulated controller listens on $address:80 of this machine without discovery:" >&2
fi
echo "run.sh: type $address into the log-in dialog's address box (user admin, password admin)." >&2
"$simulator_program" --demo --no-discovery --address "$address" &
simulator_pid=$!
trap 'kill $simulator_pid 2>/dev/null' EXIT
# It listens once its live video streams.
for _ in $(seq 300); do
  if ! kill -0 "$simulator_pid" 2>/dev/null; then
    echo "run.sh: the simulator could not listen on port 80: run as root, or lower" >&2
    echo "run.sh: net.ipv4.ip_unprivileged_port_start to 80." >&2
    exit 1
  fi
  (exec 3<>"/dev/tcp/$address/80") 2>/dev/null && break
  sleep 0.1
done
"$program" "$@"
