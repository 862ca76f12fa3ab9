#!/usr/bin/env bash
# Smoke test of the built program on a real (virtual) X display: it starts from its runtime
# folder, shows its window "Tamrel Development Kit" (also as its WM_NAME), and exits 0 once that
# window is closed the way a window manager closes it (WM_DELETE_WINDOW). A style sheet that Qt
# cannot parse fails too.
#
#   run-smoke.sh [--screenshot FILE] [BIN_DIR]
#
# BIN_DIR is the folder of the built program (default: build/bin of this tree).
# --screenshot saves the screen while the window shows (needs ImageMagick's `import`).
# Needs Xvfb and xauth (each run gets a display server of its own) and python3-xlib;
# scripts/install-deps.sh installs them.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
title="Tamrel Development Kit"
show_seconds=30
exit_seconds=15

fail() {
  echo "smoke: FAIL: $*" >&2
  exit 1
}

screenshot=""
bin_dir=""
inside=0
while (($#)); do
  case "$1" in
    --screenshot) screenshot=$(realpath -m "${2:?--screenshot needs a file}"); shift 2 ;;
    --inside-display) inside=1; shift ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) bin_dir=$1; shift ;;
  esac
done
bin_dir=$(realpath "${bin_dir:-$root/build/bin}")

if ((!inside)); then
  command -v Xvfb >/dev/null || fail "Xvfb not found (Debian package xvfb)"
  command -v xauth >/dev/null || fail "xauth not found (Debian package xauth)"
  /usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is not installed"
  [[ -z "$screenshot" ]] || command -v import >/dev/null || fail "import not found (imagemagick)"
  args=(--inside-display "$bin_dir")
  [[ -z "$screenshot" ]] || args+=(--screenshot "$screenshot")
  exec /usr/bin/python3 "$root/tests/support/private_xvfb.py" --screen 1920x1080x24 bash "$0" "${args[@]}"
fi

# The program reads everything relative to its working directory: the runtime folder.
for f in devkit-gui PortProbe styles/StyleSheet.css fonts/Montserrat-bold.otf \
         fonts/SourceSansPro-Regular.otf tamrel.ico; do
  [[ -e "$bin_dir/$f" ]] || fail "$bin_dir/$f is missing: is the program built?"
done

work=$(mktemp -d)
program_pid=""
cleanup() {
  [[ -z "$program_pid" ]] || kill "$program_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

show_logs() {
  echo "--- program stdout:" >&2; cat "$work/stdout" >&2
  echo "--- program stderr:" >&2; cat "$work/stderr" >&2
}

# A private, empty announcement folder: no simulated board of another run shows up here.
mkdir "$work/ports"
mkdir -m 700 "$work/xdg-runtime"
export XDG_RUNTIME_DIR=$work/xdg-runtime
cd "$bin_dir"
QT_QPA_PLATFORM=xcb DEVKIT_SIMULATED_PORTS=$work/ports ./devkit-gui >"$work/stdout" 2>"$work/stderr" &
program_pid=$!

window=""
deadline=$((SECONDS + show_seconds))
until window=$(/usr/bin/python3 "$here/x11_window.py" wait "$title" 1 2>/dev/null); do
  kill -0 "$program_pid" 2>/dev/null || { show_logs; fail "the program ended before showing its window"; }
  ((SECONDS < deadline)) || { show_logs; fail "no window titled \"$title\" within ${show_seconds} s"; }
done
echo "smoke: window $window \"$title\" is shown"
# Window lists that read only the ICCCM property must find the name too.
wm_name=$(/usr/bin/python3 "$here/x11_window.py" wm-name "$window") || fail "the window has no WM_NAME"
[[ "$wm_name" == "$title" ]] || fail "WM_NAME is \"$wm_name\", not \"$title\""
echo "smoke: WM_NAME is \"$wm_name\""

if [[ -n "$screenshot" ]]; then
  sleep 1  # let the first frame be painted
  import -window root "$screenshot"
  echo "smoke: screenshot saved to $screenshot"
fi

/usr/bin/python3 "$here/x11_window.py" close "$window"
deadline=$((SECONDS + exit_seconds))
while kill -0 "$program_pid" 2>/dev/null; do
  ((SECONDS < deadline)) || { show_logs; fail "the program still runs ${exit_seconds} s after its window was closed"; }
  sleep 0.1
done
status=0
wait "$program_pid" || status=$?
program_pid=""

if grep -q "Could not parse" "$work/stderr"; then
  show_logs
  fail "Qt could not parse the style sheet"
fi
((status == 0)) || { show_logs; fail "the program exited with status $status after its window was closed"; }
echo "smoke: PASS (the window closed and the program exited 0)"
