#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its runtime folder, by default
# together with one simulated board. Closing the program's window ends the simulated board too.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

usage() {
  cat <<'EOF'
Usage: ./run.sh [--no-simulator] [--board-type N] [--chips LIST] [--mode N] [--] [PROGRAM ARGUMENTS...]

Installs the missing Debian packages, builds devkit-gui and starts it from build/bin.
By default a simulated board is started with it and appears in the port list as
"Tamrel DevKit (ttySIM0)": a QVR4120 development kit (board type 8) in Haptic mode with
four QVR4120 revision C chips and firmware 2.12.2, which this installation accepts.
Pick it and press "Connect to port". Closing the window also ends the simulated board.

Options:
  --no-simulator    start the program alone (real boards only)
  --board-type N    the simulated board reports board type N (0-65535) instead of 8;
                    only type 8 has a firmware image here, so other types need
                    SKIP_FW_VALIDATION to connect
  --chips LIST      the simulated board's chip slots: chip IDs, comma-separated, '-' for
                    a disabled slot (default 0x4114,0x4114,0x4114,0x4114; 0x000D is a
                    QVR4120 rev B, 0x0030 and 0x0031 QVR7350, 0x006A QVR2280)
  --mode N          the simulated board's application mode: 1 Haptic (default), 2 Audio,
                    4 Storage, 8 Other. Only board types 20, 21, 22 and 24 have an Audio
                    panel (type 8 is "not supported in audio mode"), e.g.
                      ./run.sh --mode 2 --board-type 21 --chips 0x4114 SKIP_FW_VALIDATION
  -h, --help        show this help

Any other argument goes to the program, e.g. ./run.sh SKIP_FW_VALIDATION
(accept any board firmware). Needs a display; without one use
  xvfb-run -a -s "-screen 0 1920x1080x24" ./run.sh
EOF
}

simulator=1
board_type=8
chips=0x4114,0x4114,0x4114,0x4114
mode=1
program_args=()
while (($#)); do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    --no-simulator) simulator=0; shift ;;
    --board-type) board_type=${2-}; shift $(($# > 1 ? 2 : 1)) ;;
    --board-type=*) board_type=${1#*=}; shift ;;
    --chips) chips=${2-}; shift $(($# > 1 ? 2 : 1)) ;;
    --chips=*) chips=${1#*=}; shift ;;
    --mode) mode=${2-}; shift $(($# > 1 ? 2 : 1)) ;;
    --mode=*) mode=${1#*=}; shift ;;
    --) shift; program_args+=("$@"); break ;;
    *) program_args+=("$1"); shift ;;
  esac
done

if ! [[ "$board_type" =~ ^[0-9]{1,5}$ ]] || ((10#$board_type > 65535)); then
  echo "run.sh: --board-type needs a number from 0 to 65535, not '$board_type'" >&2
  exit 2
fi

if ! [[ "$mode" =~ ^(1|2|4|8)$ ]]; then
  echo "run.sh: --mode needs 1 (Haptic), 2 (Audio), 4 (Storage) or 8 (Other), not '$mode'" >&2
  exit 2
fi
if ! [[ "$chips" =~ ^(0x[0-9A-Fa-f]{1,4}|-)(,(0x[0-9A-Fa-f]{1,4}|-))*$ ]]; then
  echo "run.sh: --chips needs chip IDs such as 0x4114, comma-separated, '-' for a disabled slot, not '$chips'" >&2
  exit 2
fi

# Qt aborts without a display; say what to do instead, before spending minutes on a build.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<'EOF'
run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open.
Run it on a desktop session, or on a virtual display:
  xvfb-run -a -s "-screen 0 1920x1080x24" ./run.sh
EOF
  exit 1
fi

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" devkit-gui
bin=${DEVKIT_BUILD_DIR:-$root/build}/bin

if ((simulator)); then
  work=$(mktemp -d)
  simulator_pid=""
  control=""
  stop_simulator() {
    # End of input makes the simulator withdraw its port and exit; a stuck one is stopped.
    [[ -z "$control" ]] || exec {control}>&-
    if [[ -n "$simulator_pid" ]]; then
      for _ in $(seq 30); do
        kill -0 "$simulator_pid" 2>/dev/null || break
        sleep 0.1
      done
      kill "$simulator_pid" 2>/dev/null || true
      wait "$simulator_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
  }
  trap stop_simulator EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP

  # Program and simulator share a private announcement folder: no other run's boards show up.
  export DEVKIT_SIMULATED_PORTS=$work/ports
  mkdir "$DEVKIT_SIMULATED_PORTS"
  # The simulator's control input stays open (read-write, so opening does not block) for as
  # long as this script runs.
  mkfifo "$work/control"
  exec {control}<>"$work/control"
  /usr/bin/python3 "$root/tools/board-simulator/board_simulator.py" \
    --chip-model "$bin/chip-model.json" --board-type "$((10#$board_type))" \
    --chips "$chips" --bsp-version 2.12.2 --current-mode "$mode" \
    <"$work/control" >"$work/simulator.out" {control}>&- &
  simulator_pid=$!

  for _ in $(seq 100); do
    [[ -s "$work/simulator.out" ]] && break
    kill -0 "$simulator_pid" 2>/dev/null || break
    sleep 0.1
  done
  ready=$(head -n 1 "$work/simulator.out" 2>/dev/null || true)
  port_name=$(sed -n 's/.*"port_name": *"\([^"]*\)".*/\1/p' <<<"$ready")
  if [[ -z "$port_name" ]]; then
    echo "run.sh: the simulated board did not start${ready:+ ($ready)}" >&2
    exit 1
  fi
  echo "run.sh: simulated board (type $((10#$board_type)), chips $chips, mode $mode) ready: pick \"Tamrel DevKit ($port_name)\" and press \"Connect to port\""
fi

cd "$bin"
# In the foreground, not exec'd, so that the simulator is ended when the program ends.
status=0
if ((simulator)); then
  ./devkit-gui "${program_args[@]}" {control}>&- || status=$?
else
  ./devkit-gui "${program_args[@]}" || status=$?
fi
exit "$status"
