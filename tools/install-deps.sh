#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
# After a check that found everything, a stamp in build/ records it: while
# the stamp is newer than this script and than dpkg's database (which any
# install or removal rewrites), the check is known to pass and is skipped.
set -euo pipefail
script=${BASH_SOURCE[0]}
case $script in
  */*) stamp=${script%/*}/../build/.install-deps.stamp ;;
  *) stamp=../build/.install-deps.stamp ;;
esac
dpkg_db=/var/lib/dpkg/status
if [ -f "$stamp" ] && [ "$stamp" -nt "$script" ] && [ "$stamp" -nt "$dpkg_db" ]; then
  exit 0
fi

# JACK's development files go first so that librtmidi-dev takes the jackd2 flavour.
first=(libjack-jackd2-dev jackd2)
rest=(build-essential cmake pkg-config ninja-build
      juce-modules-source qt6-base-dev librtmidi-dev libasound2-dev
      libpng-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev
      xvfb openbox libx11-dev libxtst-dev)

# One query for every package (a held package counts as installed).
missing() {
  local -A have=()
  local name status out=()
  while read -r name status; do
    case $status in *" ok installed") have[$name]=1 ;; esac
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true)
  for p in "$@"; do
    [ -n "${have[$p]:-}" ] || out+=("$p")
  done
  echo "${out[@]:-}"
}

stamp_ok() {
  mkdir -p "$(dirname "$stamp")" && touch "$stamp" || true
}

need_first=$(missing "${first[@]}")
need_rest=$(missing "${rest[@]}")
if [ -z "$need_first$need_rest" ]; then
  stamp_ok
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
if [ -z "$(missing "${first[@]}" "${rest[@]}")" ]; then
  stamp_ok
fi
