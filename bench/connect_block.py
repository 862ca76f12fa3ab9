#!/usr/bin/python3
"""How long the GUI thread of devkit-gui is blocked while a simulated board with four QVR4120
chips connects, how soon every slot's read-back requests go out and how much memory a connected
board takes, side by side with a minimal Qt Widgets window's start-up and resident memory.

  bench/connect_block.py [--bin DIR] [--runs N] [--platform offscreen|xcb|both]

DIR is the folder of the built programs (default: build/bin of this tree; needs bench_connect,
built with `scripts/build.sh bench_connect`). Each run starts bench_connect, which connects the
main window to the simulated board and reports the longest gap between two ticks of a 5 ms
probe timer: during the connection until the board's traffic settles, at the first showing of
each chip's tabs, and at the disconnection. It also connects boards listing 4, 32 and 120 slots
with no tab opened and reports, for each, the time from the board information's arrival until
the last of the slots' read-back requests is handed to the line, and the resident memory the
connected board adds. The minimal window of bench/startup_memory.py runs alternately with it.
Prints the medians of N runs (default 9): the blocks and the read-back times as ratios to the
minimal window's start-up (the target for a block is at most 2), the memory as a ratio to the
minimal window's resident memory.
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
# Three boards more than the blocks need, the largest with 120 slots: a minute or more on a busy
# machine.
RUN_TIMEOUT_SECONDS = 300
# The kinds of figure that bench_connect prints, one "<kind> <phase> <value>" line each.
FIGURE_KINDS = ("block-ms", "readback-ms", "rss-added-mib")


def figures_of(command, env):
    """{kind: {phase: value}} of one run of bench_connect."""
    run = subprocess.run(command, cwd=os.path.dirname(command[0]), env=env, capture_output=True, text=True,
                         timeout=RUN_TIMEOUT_SECONDS)
    figures = {kind: {} for kind in FIGURE_KINDS}
    for line in run.stdout.splitlines():
        words = line.split()
        if len(words) == 3 and words[0] in figures:
            figures[words[0]][words[1]] = float(words[2])
    if run.returncode != 0 or "connect" not in figures["block-ms"]:
        raise RuntimeError("bench_connect failed (%d):\n%s" % (run.returncode, run.stderr[-2000:]))
    return figures


def minimal_resident_mib(minimal):
    """The minimal window's resident memory, measured as bench/startup_memory.py does."""
    rss_kib, _ = minimal.idle_figures(0)
    return rss_kib / 1024


def measure(platform, probe, minimal, runs):
    print("== %s" % platform)
    paints, residents = [], []
    collected = {kind: {} for kind in FIGURE_KINDS}
    for _ in range(runs):
        paints.append(minimal.start_up_seconds() * 1000)
        residents.append(minimal_resident_mib(minimal))
        for kind, phases in figures_of(probe.command, probe.env).items():
            for phase, value in phases.items():
                collected[kind].setdefault(phase, []).append(value)
    baseline = statistics.median(paints)
    print("  minimal window, start to first paint: median %6.1f ms, fastest %6.1f ms" % (baseline, min(paints)))
    for phase, values in collected["block-ms"].items():
        median = statistics.median(values)
        ratio = median / baseline
        print("  longest block, %-22s median %6.1f ms, worst %6.1f ms   ratio %.2f  (target <= %.0f)%s"
              % (phase, median, max(values), ratio, TARGET_RATIO, "  !" if ratio > TARGET_RATIO else ""))
    for phase, values in collected["readback-ms"].items():
        median = statistics.median(values)
        print("  last read-back sent, %-16s median %6.1f ms, worst %6.1f ms   ratio %.2f  (to the start-up)"
              % (phase, median, max(values), median / baseline))
    resident = statistics.median(residents)
    print("  minimal window, resident memory:      median %6.1f MiB" % resident)
    for phase, values in collected["rss-added-mib"].items():
        median = statistics.median(values)
        print("  resident memory added, %-14s median %6.1f MiB, most %6.1f MiB  ratio %.2f  (to the minimal window)"
              % (phase, median, max(values), median / resident))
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
