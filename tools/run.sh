#!/usr/bin/env bash
# Builds the editor and starts it. On a warm tree the start costs little
# more than the editor's own: the package check is skipped while its stamp
# holds, CMake configures only a new build tree (the build re-runs it when a
# CMakeLists or a globbed folder changes), and ninja finds nothing to do.
# The desktop entry and our file types are installed for this user on the
# way (TL2_DESKTOP_INSTALL=0 leaves them alone).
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

editor=$PWD/$build/bin/tl2editor
if [ "${TL2_DESKTOP_INSTALL:-1}" != 0 ]; then
  bash tools/desktop/install.sh "$editor" || echo "run.sh: the desktop entry and file types were not installed" >&2
fi
exec "$editor" "$@"
