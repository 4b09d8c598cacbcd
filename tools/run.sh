#!/usr/bin/env bash
# Builds the editor and starts it. On a warm tree the start costs little
# more than the editor's own: the package check is skipped while its stamp
# holds, CMake configures only a new build tree or one of another build type
# (the build re-runs it when a CMakeLists or a globbed folder changes), and
# the build itself is skipped while nothing in the tree is newer than the
# last one this script made.
# The desktop entry and our file types are installed for this user on the
# way (TL2_DESKTOP_INSTALL=0 leaves them alone).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
. tools/jobs.sh

build=build/release
# A new tree, or one an older run configured for another build type.
if [ ! -f "$build/CMakeCache.txt" ] || { [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; } ||
  ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt"; then
  gen=()
  if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
  cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release
fi
editor=$PWD/$build/bin/tl2editor
# Nothing in the tree (a file or a folder, so also a file added or removed)
# changed since the last build this script made, nor the build's
# configuration: the build is skipped, and with it ninja's check of the
# globbed folders, which costs as much again as the editor's own start.
stamp=$build/.run-stamp
if [ -x "$editor" ] && [ -f "$stamp" ] && [ ! "$build/CMakeCache.txt" -nt "$stamp" ] &&
  [ -z "$(find . \( -path ./build -o -path ./.git \) -prune -o -newer "$stamp" -print -quit)" ]; then
  :
else
  # Taken before the build: what changes while it runs counts next time.
  touch "$stamp.new"
  if [ -f "$build/build.ninja" ] && command -v ninja >/dev/null 2>&1; then
    # ninja itself: cmake --build would only add a process around it.
    (cd "$build" && ninja -j "$jobs" tl2editor)
  else
    cmake --build "$build" -j "$jobs" --target tl2editor
  fi
  mv -f "$stamp.new" "$stamp"
fi

if [ "${TL2_DESKTOP_INSTALL:-1}" != 0 ]; then
  bash tools/desktop/install.sh "$editor" || echo "run.sh: the desktop entry and file types were not installed" >&2
fi
exec "$editor" "$@"
