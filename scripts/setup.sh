#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by scripts/play and scripts/test.
set -e
need="build-essential cmake pkg-config libncurses-dev libvterm-dev googletest libgtest-dev \
libbenchmark-dev clang libclang-rt-14-dev locales man-db"
missing=""
for p in $need; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing" >&2
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
fi
