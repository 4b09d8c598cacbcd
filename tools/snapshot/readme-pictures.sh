#!/usr/bin/env bash
# Renders the README's pictures (docs/) with the snapshot tool of the
# Release build: the library window and the program page in the red scheme.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build/release --target tl2snapshot
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen build/release/bin/tl2snapshot "$out" >/dev/null
cp "$out/library.png" docs/library-window.png
cp "$out/program-edit.png" docs/program-page.png
