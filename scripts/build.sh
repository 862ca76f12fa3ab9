#!/usr/bin/env bash
# Configures and builds into build/ (or $DEVKIT_BUILD_DIR): everything, or only the targets named.
# DEVKIT_JOBS caps the parallel compile jobs (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEVKIT_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${DEVKIT_JOBS:-$(nproc)}" "${targets[@]}"
