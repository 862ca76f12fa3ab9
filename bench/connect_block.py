#!/usr/bin/python3
"""How long the GUI thread of devkit-gui is blocked while a simulated board with four QVR4120
chips connects, side by side with the time a minimal Qt Widgets window takes from process start
to its first paint.

  bench/connect_block.py [--bin DIR] [--runs N] [--platform offscreen|xcb|both]

DIR is the folder of the built programs (default: build/bin of this tree; needs bench_connect,
built with `scripts/build.sh bench_connect`). Each run starts bench_connect, which connects the
main window to the simulated board and reports the longest gap between two ticks of a 5 ms
probe timer: during the connection until the board's traffic settles, at the first showing of
each chip's tabs, and at the disconnection. The minimal window of bench/startup_memory.py runs
alternately with it. Prints the medians of N runs (default 9) and the ratios to the minimal
window's start-up; the target is at most 2.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from startup_memory import ROOT, Program, build_minimal, platform_environment

TARGET_RATIO = 2.0
RUN_TIMEOUT_SECONDS = 120


def blocks(command, env):
    run = subprocess.run(command, cwd=os.path.dirname(command[0]), env=env, capture_output=True, text=True,
                         timeout=RUN_TIMEOUT_SECONDS)
    figures = {}
    for line in run.stdout.splitlines():
        if line.startswith("block-ms "):
            _, phase, ms = line.split()
            figures[phase] = float(ms)
    if run.returncode != 0 or "connect" not in figures:
        raise RuntimeError("bench_connect failed (%d):\n%s" % (run.returncode, run.stderr[-2000:]))
    return figures


def measure(platform, probe, minimal, runs):
    print("== %s" % platform)
    paints, phases = [], {}
    for _ in range(runs):
        paints.append(minimal.start_up_seconds() * 1000)
        for phase, ms in blocks(probe.command, probe.env).items():
            phases.setdefault(phase, []).append(ms)
    baseline = statistics.median(paints)
    print("  minimal window, start to first paint: median %6.1f ms, fastest %6.1f ms" % (baseline, min(paints)))
    for phase, values in phases.items():
        median = statistics.median(values)
        ratio = median / baseline
        print("  longest block, %-22s median %6.1f ms, worst %6.1f ms   ratio %.2f  (target <= %.0f)%s"
              % (phase, median, max(values), ratio, TARGET_RATIO, "  !" if ratio > TARGET_RATIO else ""))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--platform", choices=["offscreen", "xcb", "both"], default="offscreen")
    args = parser.parse_args()

    bin_dir = os.path.abspath(args.bin)
    probe_binary = os.path.join(bin_dir, "bench_connect")
    if not os.access(probe_binary, os.X_OK):
        sys.exit("%s is missing: build it first (scripts/build.sh bench_connect)" % probe_binary)

    work = tempfile.mkdtemp(prefix="devkit-connect-")
    try:
        minimal_binary = build_minimal(work)
        runtime = os.path.join(work, "xdg-runtime")
        os.mkdir(runtime, 0o700)
        base = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_XCB_GL_INTEGRATION="none")
        base.pop("DEVKIT_REPORT_FIRST_PAINT", None)
        for platform in (["offscreen", "xcb"] if args.platform == "both" else [args.platform]):
            with platform_environment(platform, base) as env:
                measure(platform, Program("bench_connect", [probe_binary], bin_dir, env),
                        Program("minimal", [minimal_binary], work, env), args.runs)
    finally:
        shutil.rmtree(work, ignore_errors=True)

if __name__ == "__main__":
    main()
