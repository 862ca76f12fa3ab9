#!/usr/bin/python3
"""Runs a command on an X server of its own: a private Xvfb, gone when the command ends.

  private_xvfb.py [--screen WxHxD] COMMAND [ARGS ...]

The server picks a free display number itself and reports it (-displayfd), so runs started
together never race for one, as `xvfb-run -a` does when two runs pick the same free number.
Only a client holding this run's cookie may connect, and only through the local socket.
Exits with the command's status; 125 when the server does not come up.
"""

import os
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile

START_SECONDS = 60


def add_cookie(authority, display, cookie):
    subprocess.run(["xauth", "-q", "-f", authority, "add", display, "MIT-MAGIC-COOKIE-1", cookie.hex()],
                   check=True, stdin=subprocess.DEVNULL)


def start_server(screen, authority, log):
    """Starts Xvfb; returns it and its display name once it accepts clients."""
    read_end, write_end = os.pipe()
    with open(log, "wb") as server_log:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-auth", authority, "-nolisten", "tcp",
             "-screen", "0", screen],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=server_log, stderr=server_log,
            start_new_session=True)
    os.close(write_end)
    number = b""
    try:
        # The number comes once the server listens; end of file means it gave up.
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], START_SECONDS)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                stop_server(server)
                with open(log, errors="replace") as said:
                    raise RuntimeError("Xvfb did not start: %s" % said.read().strip())
            number += chunk
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()


def stop_server(server):
    if server.poll() is None:
        os.killpg(server.pid, signal.SIGTERM)
    server.wait()


def stop_on_signal(number, _frame):
    # Ended from outside (a test's time-out): the server must not outlive this run.
    raise SystemExit(128 + number)


def main(argv):
    screen = "1920x1080x24"
    if len(argv) >= 2 and argv[0] == "--screen":
        screen, argv = argv[1], argv[2:]
    if not argv or argv[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    for tool, package in (("Xvfb", "xvfb"), ("xauth", "xauth")):
        if shutil.which(tool) is None:
            print("private_xvfb: %s not found (Debian package %s)" % (tool, package), file=sys.stderr)
            return 125
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, stop_on_signal)
    folder = tempfile.mkdtemp(prefix="private-xvfb-")
    try:
        authority = os.path.join(folder, "Xauthority")
        cookie = secrets.token_bytes(16)
        os.close(os.open(authority, os.O_WRONLY | os.O_CREAT, 0o600))
        # The server takes every cookie of its file, whatever display an entry names; clients look
        # for an entry of their display, whose number is known only once the server runs.
        add_cookie(authority, ":0", cookie)
        try:
            server, display = start_server(screen, authority, os.path.join(folder, "server.log"))
        except RuntimeError as failure:
            print("private_xvfb: %s" % failure, file=sys.stderr)
            return 125
        command = None
        try:
            add_cookie(authority, display, cookie)
            environment = dict(os.environ, DISPLAY=display, XAUTHORITY=authority)
            command = subprocess.Popen(argv, env=environment)
            return command.wait()
        finally:
            if command is not None and command.poll() is None:
                command.terminate()
                command.wait()
            stop_server(server)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
