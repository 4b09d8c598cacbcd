#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail

# JACK's development files go first so that librtmidi-dev takes the jackd2 flavour.
first=(libjack-jackd2-dev jackd2)
rest=(build-essential cmake pkg-config ninja-build
      juce-modules-source qt6-base-dev librtmidi-dev libasound2-dev
      libpng-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev)

missing() {
  local out=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || out+=("$p")
  done
  echo "${out[@]:-}"
}

need_first=$(missing "${first[@]}")
need_rest=$(missing "${rest[@]}")
if [ -z "$need_first$need_rest" ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# jackd2 asks about real-time priority; answer no without a prompt.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections || true
if [ -n "$need_first" ]; then
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $need_first
fi
if [ -n "$need_rest" ]; then
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $need_rest
fi
