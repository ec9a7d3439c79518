#!/usr/bin/env bash
# Checks that every C and C++ source file in git is compiled by the given build
# (its compile_commands.json): sources are listed by hand in the CMakeLists.txt
# files, and a file left out of its list, a test above all, would never run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: check-sources.sh <build folder>}
git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || exit 0

compiled=$(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/^"file": "//; s/"$//' | sort -u)
# A unity build compiles its sources through the units it makes, each including several.
units=$(grep '/Unity/unity_[^/]*$' <<<"$compiled" || true)
if [[ -n "$units" ]]; then
  compiled+=$'\n'$(xargs sed -n 's/^#include "\(.*\)"$/\1/p' <<<"$units" | sort -u)
fi
missing=()
while IFS= read -r file; do
  grep -qxF "$root/$file" <<<"$compiled" || missing+=("$file")
done < <(git -C "$root" ls-files --cached --others --exclude-standard '*.c' '*.cpp')

if ((${#missing[@]})); then
  printf '  %s\n' "${missing[@]}" >&2
  echo "check-sources: the files above belong to no target: add each to the SOURCES of its CMakeLists.txt" >&2
  exit 1
fi
