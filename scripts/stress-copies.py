#!/usr/bin/python3
"""Runs many copies of one test program at once, beside a busy loop per core, in batches.

  stress-copies.py [--build DIR] [--copies N] [--batches B] [--logs DIR] TEST [TEST ...]

Each TEST is a ctest test name of the build folder (default: build/ of this tree); it runs as
ctest runs it (command, environment, working folder, time-out), but COPIES at once, BATCHES times
one after the other, while one busy loop per core keeps the machine loaded. A copy passes when it
exits 0 within the test's time-out. The output of every copy that failed is kept in the log
folder (default: a new folder under /tmp). One line per test: "NAME: P of R passed".

This finds what `ctest -j` does not: faults that only show when a program competes with copies
of itself (shared ports, files, displays) on a machine that has no core to spare.
Exit status 0 when every copy of every test passed, 1 otherwise, 2 on bad use.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time


def ctest_tests(build):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    tests = {}
    for test in json.loads(listing)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        environment = dict(os.environ)
        for assignment in properties.get("ENVIRONMENT", []):
            name, _, value = assignment.partition("=")
            environment[name] = value
        tests[test["name"]] = {
            "command": test["command"],
            "environment": environment,
            "folder": properties.get("WORKING_DIRECTORY", build),
            "timeout": float(properties.get("TIMEOUT", 1500)),
        }
    return tests


def start_busy_loops():
    return [subprocess.Popen(["bash", "-c", "while :; do :; done"], start_new_session=True)
            for _ in range(os.cpu_count() or 1)]


def stop(processes):
    for process in processes:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    for process in processes:
        process.wait()


def run_batch(test, copies, log_prefix):
    """Starts the copies together; returns the log files of those that failed."""
    running = []
    for copy in range(copies):
        log_name = "%s-copy%d.log" % (log_prefix, copy)
        log = open(log_name, "w")
        process = subprocess.Popen(test["command"], cwd=test["folder"], env=test["environment"],
                                   stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
        running.append((process, log, log_name))
    deadline = time.monotonic() + test["timeout"]
    failed = []
    for process, log, log_name in running:
        try:
            status = process.wait(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            stop([process])
            status = "timed out after %.0f s" % test["timeout"]
        log.close()
        if status == 0:
            os.remove(log_name)
        else:
            with open(log_name, "a") as note:
                note.write("\n[stress-copies] exit: %s\n" % status)
            failed.append(log_name)
    return failed


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--copies", type=int, default=16)
    parser.add_argument("--batches", type=int, default=3)
    parser.add_argument("--logs", default=None)
    parser.add_argument("tests", nargs="+")
    arguments = parser.parse_args()
    if arguments.copies < 1 or arguments.batches < 1:
        parser.error("--copies and --batches take a whole number of at least 1")

    build = os.path.abspath(arguments.build)
    known = ctest_tests(build)
    unknown = [name for name in arguments.tests if name not in known]
    if unknown:
        print("no such test in %s: %s" % (build, ", ".join(unknown)), file=sys.stderr)
        return 2
    logs = arguments.logs or tempfile.mkdtemp(prefix="stress-copies-")
    os.makedirs(logs, exist_ok=True)

    busy = start_busy_loops()
    all_passed = True
    try:
        for name in arguments.tests:
            runs = arguments.copies * arguments.batches
            failures = []
            started = time.monotonic()
            for batch in range(arguments.batches):
                prefix = os.path.join(logs, "%s-batch%d" % (name, batch))
                failures += run_batch(known[name], arguments.copies, prefix)
            all_passed = all_passed and not failures
            print("%s: %d of %d passed (%d at once, %.0f s)" % (
                name, runs - len(failures), runs, arguments.copies, time.monotonic() - started),
                flush=True)
            for log_name in failures:
                print("  failed: %s" % log_name, flush=True)
    finally:
        stop(busy)
    return 0 if all_passed else 1


if __name__ == "__main__":
    sys.exit(main())
