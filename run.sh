#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its runtime folder.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" devkit-gui
cd "$root/build/bin"
exec ./devkit-gui "$@"
