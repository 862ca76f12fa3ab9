#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the fuzzers for a bounded time, then ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/fuzz/run-fuzzers.sh"
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)"
