#!/usr/bin/python3
"""Self-check of the SCPI simulator: both models identify themselves, settings are kept per
channel, a line of several commands answers each query, and every line is recorded whole."""

import json
import os
import socket
import subprocess
import sys

SIMULATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scpi_simulator.py")


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def run(model, identification):
    simulator = subprocess.Popen([sys.executable, SIMULATOR, "--model", model], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, text=True)
    try:
        ready = json.loads(simulator.stdout.readline())
        check(ready.get("event") == "ready", "no ready line")
        with socket.create_connection(("127.0.0.1", ready["port"]), timeout=5) as connection:
            reader = connection.makefile("r", newline="\n")
            connection.sendall(b"*IDN?\n")
            check(reader.readline().startswith(identification), model + " identification")
            connection.sendall(b"INSTrument:SELect CH2;VOLTage 3.5;VOLTage?;INSTrument:SELect?\n")
            check(reader.readline().strip() == "3.5", "voltage of channel 2")
            check(reader.readline().strip() == "2", "selected channel")
            connection.sendall(b"OUTPut off\n")
            connection.sendall(b"CURRent?\n")
            check(reader.readline().strip() == "0", "current never set")
        simulator.stdin.write('{"op":"lines"}\n')
        simulator.stdin.flush()
        lines = [line["text"] for line in json.loads(simulator.stdout.readline())["lines"]]
        check(lines == ["*IDN?", "INSTrument:SELect CH2;VOLTage 3.5;VOLTage?;INSTrument:SELect?", "OUTPut off",
                        "CURRent?"], "recorded lines: %r" % lines)
        simulator.stdin.write('{"op":"quit"}\n')
        simulator.stdin.flush()
        check(simulator.wait(timeout=5) == 0, "clean exit")
    finally:
        if simulator.poll() is None:
            simulator.kill()


run("agilent", "Agilent Technologies,E3646A")
run("keithley", "Keithley instruments, 2231A")
print("scpi simulator self-check passed")
