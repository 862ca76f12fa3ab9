#!/usr/bin/python3
"""SCPI bench power supply on a TCP socket of 127.0.0.1, for the HTOL monitor's tests.

It answers "*IDN?" as one of the two supplies the monitor knows, keeps the voltage and current
of its channels, and records every line it receives with the time it came. It is driven by one
JSON line per request on stdin and prints one JSON line per answer on stdout:

    {"event":"ready","port":N}                      once listening (port chosen by the kernel)
    {"op":"lines"}  -> {"ok":true,"lines":[{"text":..., "time":seconds}, ...]}
    {"op":"clear"}  -> {"ok":true}                  forgets the recorded lines
    {"op":"quit"}   -> {"ok":true}, then exits      (end of stdin does the same)

Python 3 standard library only.
"""

import argparse
import json
import selectors
import socket
import sys
import time

IDENTIFICATIONS = {
    "agilent": "Agilent Technologies,E3646A,0,1.7-5.0-1.0",
    "keithley": "Keithley instruments, 2231A-30-3, 802285011747210001,1.08-1.04",
}


class Supply:
    """The instrument's state: the selected channel and each channel's settings."""

    def __init__(self, model):
        self.identification = IDENTIFICATIONS[model]
        self.channel = "1"
        self.voltage = {}
        self.current = {}
        self.output = "0"

    def answer(self, command):
        """Carries out one SCPI command; returns the answer of a query, else None."""
        head, _, argument = command.strip().partition(" ")
        head = head.upper()
        if head == "*IDN?":
            return self.identification
        if head in ("INST:SEL?", "INSTRUMENT:SELECT?"):
            return self.channel
        if head in ("INST:SEL", "INSTRUMENT:SELECT"):
            self.channel = argument.strip()[-1:] or self.channel
        elif head in ("VOLT", "VOLTAGE"):
            self.voltage[self.channel] = argument.strip()
        elif head in ("CURR", "CURRENT"):
            self.current[self.channel] = argument.strip()
        elif head in ("VOLT?", "VOLTAGE?"):
            return self.voltage.get(self.channel, "0")
        elif head in ("CURR?", "CURRENT?"):
            return self.current.get(self.channel, "0")
        elif head in ("OUTP", "OUTPUT"):
            self.output = "1" if argument.strip().upper() in ("ON", "1") else "0"
        elif head.endswith("?"):
            return "0"
        return None


class Simulator:
    def __init__(self, model):
        self.supply = Supply(model)
        self.lines = []
        self.selector = selectors.DefaultSelector()
        self.server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(4)
        self.server.setblocking(False)
        self.selector.register(self.server, selectors.EVENT_READ, self.accept)
        self.selector.register(sys.stdin, selectors.EVENT_READ, self.control)
        self.running = True
        # Bytes of a line not yet ended, per connection.
        self.buffers = {}

    def port(self):
        return self.server.getsockname()[1]

    def accept(self, server):
        connection, _ = server.accept()
        connection.setblocking(False)
        self.selector.register(connection, selectors.EVENT_READ, self.receive)

    def receive(self, connection):
        try:
            data = connection.recv(4096)
        except ConnectionError:
            data = b""
        if not data:
            self.buffers.pop(connection, None)
            self.selector.unregister(connection)
            connection.close()
            return
        text = self.buffers.pop(connection, b"") + data
        *complete, rest = text.split(b"\n")
        if rest:
            self.buffers[connection] = rest
        for raw in complete:
            line = raw.decode("utf-8", "replace").rstrip("\r")
            self.lines.append({"text": line, "time": time.time()})
            answers = [self.supply.answer(part) for part in line.split(";") if part.strip()]
            for answer in answers:
                if answer is not None:
                    connection.sendall(answer.encode() + b"\n")

    def control(self, stdin):
        line = stdin.readline()
        if not line:
            self.running = False
            return
        try:
            request = json.loads(line)
        except ValueError:
            self.reply({"ok": False, "error": "not JSON"})
            return
        op = request.get("op")
        if op == "lines":
            self.reply({"ok": True, "lines": self.lines})
        elif op == "clear":
            self.lines = []
            self.reply({"ok": True})
        elif op == "quit":
            self.reply({"ok": True})
            self.running = False
        else:
            self.reply({"ok": False, "error": "unknown op"})

    @staticmethod
    def reply(message):
        sys.stdout.write(json.dumps(message) + "\n")
        sys.stdout.flush()

    def run(self):
        self.reply({"event": "ready", "port": self.port()})
        while self.running:
            for key, _ in self.selector.select(timeout=1.0):
                key.data(key.fileobj)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model", choices=sorted(IDENTIFICATIONS), default="agilent")
    Simulator(parser.parse_args().model).run()


if __name__ == "__main__":
    main()
