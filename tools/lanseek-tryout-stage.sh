#!/usr/bin/env bash
# Lanseek's try-out, staged inside a network namespace of its own (run it
# under `unshare -rn`, as tools/run.sh --lanseek does): loopback up with a
# default route, so that Lanseek's broadcasts to 255.255.255.255 reach the
# simulated devices and nothing else; the devices (lanseek-device-sim, which
# write a line for each thing they do to standard error); then the command,
# and the devices end with it.
#   lanseek-tryout-stage.sh <lanseek-device-sim> <command> [arguments]
set -euo pipefail
simulator=$1
shift
if [[ ! -e /proc/self/ns/net || "$(ip -o link show | wc -l)" != 1 ]]; then
  echo "lanseek-tryout-stage.sh: run me in a network namespace of my own (unshare -rn): I route broadcasts" >&2
  exit 2
fi
ip link set lo up
ip route add default dev lo src 127.0.0.1

exec 3< <(exec "$simulator")
simulator_pid=$!
trap 'kill $simulator_pid 2>/dev/null || true' EXIT
# The devices have bound their sockets once they say so.
if ! read -r ready <&3; then
  echo "lanseek-tryout-stage.sh: the simulated devices did not start" >&2
  exit 1
fi
echo "$ready" >&2
cat <&3 >&2 &
exec 3<&-
"$@"
