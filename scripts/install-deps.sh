#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those not yet installed.
# Runs as root on a fresh Debian 12 machine; `apt-get update` runs only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qtbase5-dev libqt5serialport5-dev
  libbenchmark-dev
  clang libclang-rt-14-dev
  python3
  dfu-util binutils
  xvfb xauth python3-xlib
  nut-server nut-client
  libpython3-dev python3-pyvisa python3-pyvisa-py
  libkissfft-dev openocd
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages need root: run this script as root (sudo $0)." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
