#!/usr/bin/env bash
# Sets everything up, builds Vela and starts VelaRemote. Arguments go to the program.
#   tools/run.sh --simulator [args]   the demonstration: also starts a simulated
#       controller in use (user admin, password admin), and runs both in a network
#       namespace of their own, where nothing reaches the machine's network: the
#       controller on 127.0.0.2:80, which the program takes for another machine,
#       found by the log-in dialog's discovery on that namespace's loopback.
#   tools/run.sh --lanseek [args]     Lanseek's try-out: Lanseek and simulated encoder
#       and decoder devices in a network namespace of their own
#       (tools/lanseek-tryout-stage.sh), where its broadcasts reach those devices only.
# Builds only what it runs: VelaRemote and Lanseek, with the simulator for the
# demonstration; Lanseek and the simulated devices for its try-out. Build folder:
# $VELA_BUILD_DIR or build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

mode=plain
case "${1:-}" in
  --simulator) mode=simulator; shift ;;
  --lanseek) mode=lanseek; shift ;;
esac

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: VelaRemote and Lanseek are desktop programs and need a display (DISPLAY is not set)." >&2
  echo "run.sh: without a desktop: xvfb-run -a -s '-screen 0 1600x1200x24' tools/run.sh ..." >&2
  exit 1
fi

build=${VELA_BUILD_DIR:-$root/build/release}
# The simulators are test tools, so the demonstration and the try-out need the
# tests configured; only the simulators' own targets are built.
tests=ON
case $mode in
  plain) targets=(VelaRemote Lanseek); tests=OFF ;;
  simulator) targets=(VelaRemote Lanseek vela-controller-sim) ;;
  lanseek) targets=(Lanseek lanseek-device-sim) ;;
esac
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELA_WARNINGS_AS_ERRORS=ON -DVELA_TESTS=$tests
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

program="$build/VelaRemote/VelaRemote"
if [[ $mode == plain ]]; then
  exec "$program" "$@"
fi

# The program reaches the X server through its socket file; a display over TCP
# (ssh -X) is not reachable from a namespace of its own.
own_namespace=0
if [[ "${DISPLAY:-}" == :* ]] && unshare -rn true 2>/dev/null; then
  own_namespace=1
fi

if [[ $mode == lanseek ]]; then
  if [[ $own_namespace == 1 ]]; then
    exec unshare -rn "$root/tools/lanseek-tryout-stage.sh" "$build/tests/support/lanseek-device-sim" \
      "$build/Lanseek/Lanseek" "$@"
  fi
  echo "run.sh: Lanseek's try-out needs a network namespace of its own (unshare -rn) and a local display" >&2
  echo "run.sh: (DISPLAY=:n): its search is a broadcast, which must not reach the machine's LAN. Lanseek" >&2
  echo "run.sh: for real devices is $build/Lanseek/Lanseek." >&2
  exit 1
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

if [[ $own_namespace == 1 ]]; then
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
