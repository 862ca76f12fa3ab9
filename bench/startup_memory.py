#!/usr/bin/python3
"""Start-up time, resident memory and idle CPU of devkit-gui, side by side with a minimal Qt
Widgets window (one label) that this script builds itself.

  bench/startup_memory.py [--bin DIR] [--runs N] [--idle-seconds S] [--platform offscreen|xcb|both]

DIR is the folder of the built program (default: build/bin of this tree). For each platform
(offscreen, and xcb on a private Xvfb) it prints:
  - start-up: process start to the first painted window, the median and the fastest of N runs
    (default 9), the programs started alternately; both report the paint through
    DEVKIT_REPORT_FIRST_PAINT. On a loaded machine the fastest run is the steadier figure;
  - resident memory (VmRSS) after 3 s idle;
  - with --idle-seconds S (e.g. 30): CPU used while idle and disconnected over S seconds, in %
    of one core, children (PortProbe runs) included;
and the ratios devkit-gui / minimal window. The minimal window runs under the same settings as
the program: Qt's X11 GL integration off (QT_XCB_GL_INTEGRATION=none, which devkit-gui chooses
by default); it is also measured with Qt's default GL integration for reference.
"""

import argparse
import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
IDLE_SETTLE_SECONDS = 3.0
START_TIMEOUT_SECONDS = 30.0

MINIMAL_SOURCE = r"""
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported && qEnvironmentVariableIsSet("DEVKIT_REPORT_FIRST_PAINT")) {
            reported = true;
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(stderr, "first-paint-ns %lld\n",
                             (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
                std::fflush(stderr);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
    bool reported = false;
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label("Minimal Qt window");
    FirstPaint report;
    label.installEventFilter(&report);
    label.show();
    return app.exec();
}
"""


def build_minimal(folder):
    source = os.path.join(folder, "minimal.cpp")
    binary = os.path.join(folder, "minimal-window")
    with open(source, "w") as out:
        out.write(MINIMAL_SOURCE)
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt5Widgets"], check=True,
                           capture_output=True, text=True).stdout.split()
    subprocess.run(["g++", "-O2", "-fPIC", "-std=c++17", source, "-o", binary] + flags, check=True)
    return binary


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


@contextlib.contextmanager
def platform_environment(platform, base):
    """The environment for Qt platform `platform`; for xcb with a private Xvfb while it lasts."""
    env = dict(base, QT_QPA_PLATFORM=platform)
    if platform != "xcb":
        yield env
        return
    xvfb, display = start_xvfb()
    try:
        yield dict(env, DISPLAY=display)
    finally:
        xvfb.terminate()
        xvfb.wait()


class Program:
    def __init__(self, name, command, cwd, env):
        self.name, self.command, self.cwd, self.env = name, command, cwd, env

    def start_up_seconds(self):
        env = dict(self.env, DEVKIT_REPORT_FIRST_PAINT="1")
        started = time.monotonic_ns()
        run = subprocess.run(self.command, cwd=self.cwd, env=env, capture_output=True, text=True,
                             timeout=START_TIMEOUT_SECONDS)
        for line in run.stderr.splitlines():
            if line.startswith("first-paint-ns "):
                return (int(line.split()[1]) - started) / 1e9
        raise RuntimeError("%s reported no first paint:\n%s" % (self.name, run.stderr))

    def idle_figures(self, idle_seconds):
        process = subprocess.Popen(self.command, cwd=self.cwd, env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(IDLE_SETTLE_SECONDS)
            rss = resident_kib(process.pid)
            cpu = None
            if idle_seconds:
                ticks_before, wall_before = cpu_ticks(process.pid), time.monotonic()
                time.sleep(idle_seconds)
                ticks_after, wall_after = cpu_ticks(process.pid), time.monotonic()
                cpu = 100.0 * (ticks_after - ticks_before) / os.sysconf("SC_CLK_TCK") / (wall_after - wall_before)
            return rss, cpu
        finally:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for %d" % pid)


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime, stime, cutime, cstime: fields 14 to 17 of the line, the state being field 3.
    return sum(int(value) for value in fields[11:15])


def measure(platform, programs, runs, idle_seconds):
    print("== %s" % platform)
    startups = {program.name: [] for program in programs}
    for _ in range(runs):
        for program in programs:
            startups[program.name].append(program.start_up_seconds())
    figures = {}
    for program in programs:
        rss, cpu = program.idle_figures(idle_seconds if program.name != "minimal, Qt's GL default" else 0)
        times = startups[program.name]
        figures[program.name] = (statistics.median(times), min(times), rss, cpu)
        line = "  %-28s start-up median %6.1f ms, fastest %6.1f ms   resident %6.1f MiB" % (
            program.name, figures[program.name][0] * 1000, figures[program.name][1] * 1000, rss / 1024)
        if cpu is not None:
            line += "   idle CPU %5.2f %% of a core over %d s" % (cpu, idle_seconds)
        print(line)
    devkit, minimal = figures["devkit-gui"], figures["minimal"]
    print("  ratios devkit-gui / minimal: start-up %.2f x (median), %.2f x (fastest), resident memory %.2f x"
          % (devkit[0] / minimal[0], devkit[1] / minimal[1], devkit[2] / minimal[2]))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--idle-seconds", type=float, default=0)
    parser.add_argument("--platform", choices=["offscreen", "xcb", "both"], default="both")
    args = parser.parse_args()

    bin_dir = os.path.abspath(args.bin)
    if not os.access(os.path.join(bin_dir, "devkit-gui"), os.X_OK):
        sys.exit("%s/devkit-gui is missing: build it first (scripts/build.sh devkit-gui)" % bin_dir)

    work = tempfile.mkdtemp(prefix="devkit-startup-")
    try:
        minimal = build_minimal(work)
        ports = os.path.join(work, "ports")  # no simulated board of another run shows up
        runtime = os.path.join(work, "xdg-runtime")
        os.mkdir(ports)
        os.mkdir(runtime, 0o700)
        base = dict(os.environ, DEVKIT_SIMULATED_PORTS=ports, XDG_RUNTIME_DIR=runtime)
        base.pop("QT_XCB_GL_INTEGRATION", None)
        base.pop("DEVKIT_REPORT_FIRST_PAINT", None)

        platforms = ["offscreen", "xcb"] if args.platform == "both" else [args.platform]
        for platform in platforms:
            with platform_environment(platform, base) as env:
                programs = [
                    Program("devkit-gui", [os.path.join(bin_dir, "devkit-gui")], bin_dir, env),
                    Program("minimal", [minimal], work, dict(env, QT_XCB_GL_INTEGRATION="none")),
                ]
                if platform == "xcb":
                    programs.append(Program("minimal, Qt's GL default", [minimal], work, env))
                measure(platform, programs, args.runs, args.idle_seconds)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
