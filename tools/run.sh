#!/usr/bin/env bash
# Builds the editor and starts it. On a warm tree the start costs little
# more than the editor's own: the package check is skipped while its stamp
# holds, CMake configures only a new build tree (the build re-runs it when a
# CMakeLists or a globbed folder changes), and ninja finds nothing to do.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build/release
if [ ! -f "$build/CMakeCache.txt" ] || { [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; }; then
  gen=()
  if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
  cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ -f "$build/build.ninja" ] && command -v ninja >/dev/null 2>&1; then
  # ninja itself: cmake --build would only add a process around it.
  (cd "$build" && exec ninja tl2editor)
else
  cmake --build "$build" -j "$(nproc)" --target tl2editor
fi

exec "$build/bin/tl2editor" "$@"
