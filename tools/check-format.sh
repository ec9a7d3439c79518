#!/usr/bin/env bash
# Checks that the C and C++ lines changed since a base commit follow .clang-format;
# with --fix, formats those lines in place instead. Lines nobody touched stay as they
# are, so a change never drags a reformatting of its neighbours along.
# Base: $VELA_FORMAT_BASE, else where this branch left main (origin/main in a clone);
# on main itself, the last commit's parent, so the change that landed last is checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

fix=0
[[ "${1:-}" == "--fix" ]] && fix=1

if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check-format: not a git checkout, nothing to compare with" >&2
  exit 0
fi

base=${VELA_FORMAT_BASE:-}
if [[ -z "$base" ]]; then
  for ref in main origin/main; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
      base=$(git merge-base HEAD "$ref")
      break
    fi
  done
  if [[ -z "$base" || "$base" == "$(git rev-parse HEAD)" ]]; then
    base=$(git rev-parse -q --verify HEAD~1 || git rev-parse HEAD)
  fi
fi

extensions=c,h,cpp,hpp,cc
# Files git does not know yet are new: every line of them counts as changed.
mapfile -t untracked < <(git ls-files --others --exclude-standard -- '*.c' '*.h' '*.cpp' '*.hpp' '*.cc')
if ((fix)); then
  git clang-format --force --extensions "$extensions" "$base" || true
  ((${#untracked[@]} == 0)) || clang-format -i "${untracked[@]}"
  exit 0
fi

failed=0
out=$(git clang-format --diff --extensions "$extensions" "$base")
if [[ "$out" == diff* ]]; then
  printf '%s\n' "$out"
  failed=1
fi
for file in "${untracked[@]}"; do
  if ! clang-format "$file" | diff -u --label "a/$file" --label "b/$file" "$file" -; then
    failed=1
  fi
done
if ((failed)); then
  echo "check-format: the lines above, changed since $(git rev-parse --short "$base"), do not follow .clang-format;" >&2
  echo "check-format: tools/check-format.sh --fix formats them" >&2
  exit 1
fi
