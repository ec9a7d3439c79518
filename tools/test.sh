#!/usr/bin/env bash
# Sets everything up, checks the format of the lines changed, and builds and tests Vela
# in three configurations, each built once (compiles go through ccache; warnings are
# errors in all three):
#   $VELA_BUILD_DIR (default build/test): AddressSanitizer and UndefinedBehaviorSanitizer,
#     every test (GUI tests under Xvfb), the benchmarks built but not run;
#   the same folder with -tsan: the test programs of threaded code, under ThreadSanitizer;
#   the same folder with -fuzz: clang and libFuzzer, each fuzz target run for
#     $VELA_FUZZ_SECONDS (default 10) from its corpus, several at once.
# The second and third are built while the first one's tests run, and so is the
# check that each library source compiles by itself.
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
# The other two configurations build while the first one's tests run, at idle priority
# (SCHED_IDLE): the tests wait on their X servers, timers and sockets much of their
# time, and the builds take only the processor time the tests leave, giving it back at
# once when a test wakes. Their output goes to a log, shown once they are done.
tsan="$build-tsan"
fuzz="$build-fuzz"
later_log="$build-later-builds.log"
later_builds() {
  if [[ ${1:-} == idle ]]; then
    chrt --idle --pid 0 $BASHPID
  fi
  cmake -S "$root" -B "$tsan" "${common[@]}" -DVELA_SANITIZE=thread -DVELA_GUI=OFF
  cmake --build "$tsan" -j "$jobs" --target vela_threaded_tests
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" "${common[@]}" -DVELA_FUZZ=ON -DVELA_GUI=OFF \
    -DVELA_FUZZ_SECONDS="${VELA_FUZZ_SECONDS:-10}"
  cmake --build "$fuzz" -j "$jobs" --target vela_fuzz_targets
  # These builds compile the libraries' sources several to a unit; each must still
  # compile by itself (syntax only, in the first configuration).
  cmake --build "$build" -j "$jobs" --target vela_sources_alone
}
# In a process group of its own (set -m), so that a failed test or an interrupt ends it.
set -m
later_builds idle >"$later_log" 2>&1 </dev/null &
later=$!
set +m
trap 'kill -- -$later 2>/dev/null || true' EXIT

ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The processes below the builds' shell that run at idle priority (ninja starts each compile
# in a process group of its own, so the group does not name them all).
idle_below() {
  ps -e -o pid=,ppid=,cls=,stat= | awk -v root="$1" '
    $4 !~ /^Z/ { parent[$1] = $2; class[$1] = $3 }
    END {
      for (p in parent) {
        q = p
        while (q != root && q in parent) q = parent[q]
        if (q == root && class[p] == "IDL") print p
      }
    }'
}
raise_from_idle() {
  local round pid idle
  for round in 1 2 3 4 5; do
    idle=$(idle_below "$1")
    [[ -z $idle ]] && return 0
    for pid in $idle; do
      # A process that ended meanwhile is no refusal.
      chrt --other --all-tasks --pid 0 "$pid" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null || return 1
    done
  done
}
# The tests no longer need the processors: idle priority would now let other work on a
# busy machine hold the builds back for as long as it runs. Where the system does not let
# an unprivileged user leave idle priority, the builds stop and go on in the foreground
# (ninja builds again only what was not finished).
echo "test: waiting for the ThreadSanitizer and fuzzing builds"
later_status=0
if raise_from_idle "$later"; then
  wait "$later" || later_status=$?
else
  kill -- -"$later" 2>/dev/null || true
  wait "$later" || true
  later_builds >>"$later_log" 2>&1 </dev/null || later_status=$?
fi
if [[ $later_status != 0 ]]; then
  cat "$later_log" >&2
  echo "test: the ThreadSanitizer or fuzzing build failed" >&2
  exit 1
fi
trap - EXIT
cat "$later_log"

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$tsan" --output-on-failure -j "$jobs" -L threads
ctest --test-dir "$fuzz" --output-on-failure -j "$jobs" -L fuzz
