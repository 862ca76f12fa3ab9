#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and the address and undefined-behaviour
# sanitizers, then runs them for a bounded time. Exits non-zero on any finding.
#   DEVKIT_FUZZ_BUILD_DIR  build folder (default: <repo>/build-fuzz)
#   DEVKIT_FUZZ_SECONDS    total fuzzing time, shared by the harnesses (default: 60)
# The repository's corpus is only read; new inputs go to a temporary folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DEVKIT_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${DEVKIT_FUZZ_SECONDS:-60}
fuzzers=(protocol_fuzzer)

cmake -S "$root" -B "$build" -G Ninja -DDEVKIT_BUILD_FUZZERS=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
per_fuzzer=$(( seconds / ${#fuzzers[@]} ))
(( per_fuzzer > 0 )) || per_fuzzer=1

status=0
for fuzzer in "${fuzzers[@]}"; do
  corpus="$work/$fuzzer"
  log="$work/$fuzzer.log"
  mkdir -p "$corpus"
  echo "fuzzing $fuzzer for ${per_fuzzer}s"
  if "$build/bin/$fuzzer" -max_total_time="$per_fuzzer" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$artifacts/$fuzzer-" "$corpus" "$root/fuzz/corpus/$fuzzer" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
  else
    tail -n 60 "$log" >&2
    echo "$fuzzer found a fault; the input is under $artifacts" >&2
    status=1
  fi
done
exit "$status"
