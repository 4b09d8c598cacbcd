#!/usr/bin/env bash
# Formats every tracked C++ source file (.cpp, .h) in place with the tree's
# .clang-format, so that a branch can be brought to the house layout before
# it is merged. With --check it changes nothing and lists the files that it
# would change (exit status 1 when there are any). The tests never run it.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=${CLANG_FORMAT:-}
if [[ -z "$formatter" ]]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then formatter=$candidate; break; fi
  done
fi
if [[ -z "$formatter" ]]; then
  echo "format.sh: clang-format not found (Debian: apt-get install clang-format)" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [[ ${#files[@]} -eq 0 ]]; then exit 0; fi

if [[ "${1:-}" == "--check" ]]; then
  status=0
  for f in "${files[@]}"; do
    if ! "$formatter" --style=file "$f" | cmp -s - "$f"; then
      echo "$f"
      status=1
    fi
  done
  exit "$status"
fi

printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$formatter" -i --style=file
