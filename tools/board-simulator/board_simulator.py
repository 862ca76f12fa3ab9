#!/usr/bin/python3
"""Simulated evaluation board on a pseudo-terminal, driven through stdin/stdout.

Prints {"event":"ready","pty":"/tmp/board-line-.../line","port_name":...} once, then answers one JSON
line per control request read from stdin (see README.md). Diagnostics go to stderr.
"""

import argparse
import json
import os
import select
import signal
import sys

# Runs from the source tree: leave no __pycache__ behind in it.
sys.dont_write_bytecode = True

import board_replies  # noqa: E402
from board_config import KEYS, BoardConfig, slots_from_chip_list  # noqa: E402
from board_link import PtyLink  # noqa: E402
from chip_model import ChipModel, ChipModelError  # noqa: E402
from chip_model_location import default_chip_model_path, missing_chip_model_message  # noqa: E402
from control_channel import ControlChannel, to_json_line  # noqa: E402
from port_announcement import (AnnouncementError, PortAnnouncer,  # noqa: E402
                               check_description, check_port_name)
from simulated_board import SimulatedBoard  # noqa: E402

# select() refuses very long timeouts; waking now and then costs nothing.
LONGEST_SLEEP_SECONDS = 1.0
FLAG_KEYS = ["legacy_firmware", "manufacturing", "haptic_driver_ready", "led_ack"]
SCALAR_KEYS = [key for key in KEYS if key not in ["slots", "adc_volts", "gpio_high", "signal"] + FLAG_KEYS]
ANNOUNCEMENT_FOLDER_VARIABLE = "DEVKIT_SIMULATED_PORTS"
DEFAULT_DESCRIPTION = "Tamrel DevKit"


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="Simulated evaluation board on a pty.")
    parser.add_argument("--config", metavar="FILE", help="JSON object of config keys")
    model = parser.add_mutually_exclusive_group()
    model.add_argument("--chip-model", metavar="FILE",
                       help="the chip model written by the program's build (default: "
                       "$DEVKIT_BUILD_DIR/bin/chip-model.json when set, else build/bin of this "
                       "checkout: now %s)" % default_chip_model_path())
    model.add_argument("--without-chip-model", action="store_true",
                       help="start without a chip model: every chip answers as an unknown chip")
    parser.add_argument("--chips", metavar="LIST",
                        help="the slots' chip IDs, comma-separated, '-' for a disabled slot "
                        "(e.g. 0x4114,0x4114,-,0x000D); replaces the slots of the config file")
    for key in FLAG_KEYS:
        parser.add_argument("--" + key.replace("_", "-"), dest=key, action="store_true", default=None,
                            help=KEYS[key][2])
    for key in SCALAR_KEYS:
        parser.add_argument("--" + key.replace("_", "-"), dest=key, metavar="VALUE",
                            help=KEYS[key][2])
    parser.add_argument("--announce-dir", metavar="DIR",
                        default=os.environ.get(ANNOUNCEMENT_FOLDER_VARIABLE) or None,
                        help="folder in which to announce the port (default: $%s, if set)"
                        % ANNOUNCEMENT_FOLDER_VARIABLE)
    parser.add_argument("--port-name", metavar="NAME", type=_checked(check_port_name),
                        help="announced port name (default: the first free ttySIM<N>)")
    parser.add_argument("--description", metavar="TEXT", action="append",
                        type=_checked(check_description),
                        help="bus-reported description line, may repeat (default: %s)"
                        % DEFAULT_DESCRIPTION)
    parser.add_argument("--verbose", action="store_true", help="trace frames on stderr")
    return parser.parse_args(argv)


def _checked(check):
    def parse(text):
        try:
            return check(text)
        except AnnouncementError as error:
            raise argparse.ArgumentTypeError(str(error)) from None
    return parse


def load_config(arguments):
    """Defaults, then the config file, then command-line options."""
    config = BoardConfig()
    if arguments.config:
        with open(arguments.config, encoding="utf-8") as file:
            from_file = json.load(file)
        if not isinstance(from_file, dict):
            raise ValueError("%s: expected a JSON object" % arguments.config)
        config = config.updated(from_file)
    options = {key: getattr(arguments, key) for key in SCALAR_KEYS + FLAG_KEYS
               if getattr(arguments, key) is not None}
    if arguments.chips is not None:
        options["slots"] = slots_from_chip_list(arguments.chips)
    config = config.updated(options)
    board_replies.check_replies_fit(config)
    return config


def load_chip_model(arguments):
    if arguments.without_chip_model:
        return ChipModel()
    if arguments.chip_model:
        return ChipModel.load(arguments.chip_model)
    # Without a model every register read fails and the board looks broken: refuse instead.
    path = default_chip_model_path()
    if not os.path.isfile(path):
        raise ChipModelError(missing_chip_model_message(path))
    return ChipModel.load(path)


def write_stdout(text):
    sys.stdout.write(text)
    sys.stdout.flush()


def serve(board, link, channel):
    control_fd = sys.stdin.fileno()
    while not channel.finished:
        readers = [] if channel.end_of_input else [control_fd]
        writers = []
        timeouts = [channel.seconds_until_deadline(), LONGEST_SLEEP_SECONDS]
        if link.is_open:
            readers.append(link.fd)
            due = link.seconds_until_due()
            if due == 0.0:
                writers.append(link.fd)
            timeouts.append(due)
        timeouts = [value for value in timeouts if value is not None]
        readable, _, _ = select.select(readers, writers, [], min(timeouts))
        if link.is_open and link.fd in readable:
            board.receive(link.read())
        if control_fd in readable:
            channel.feed(os.read(control_fd, 65536))
        channel.process()
        if link.is_open:
            link.write_due()


def end_on_signal(signal_number, _frame):
    # Unwinds through main's clean-up, so no announcement outlives the simulator.
    raise SystemExit(128 + signal_number)


def main(argv):
    arguments = parse_arguments(argv)
    trace = (lambda text: print(text, file=sys.stderr, flush=True)) if arguments.verbose \
        else (lambda text: None)
    try:
        config = load_config(arguments)
        chip_model = load_chip_model(arguments)
    except (OSError, ValueError, ChipModelError) as error:
        print("board_simulator: %s" % error, file=sys.stderr)
        return 2
    for signal_number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signal_number, end_on_signal)
    link = PtyLink(trace)
    try:
        return run(arguments, config, chip_model, link, trace)
    finally:
        link.remove_name()


def run(arguments, config, chip_model, link, trace):
    try:
        announcer = PortAnnouncer(arguments.announce_dir, link.path)
        port_name = announcer.announce(arguments.description or [DEFAULT_DESCRIPTION],
                                       arguments.port_name)
    except OSError as error:
        print("board_simulator: cannot announce the port: %s" % error, file=sys.stderr)
        return 2
    board = SimulatedBoard(config, chip_model, link, announcer, trace)
    channel = ControlChannel(board, write_stdout)
    try:
        write_stdout(to_json_line({"event": "ready", "pty": link.path, "port_name": port_name}))
        serve(board, link, channel)
    except (BrokenPipeError, KeyboardInterrupt):
        # Whoever drove us is gone; keep the interpreter's final flush quiet.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        return 1
    finally:
        announcer.withdraw_all()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
