#!/usr/bin/python3
"""Self-check of the board simulator: drives it as the program would, over its pty."""

import errno
import json
import os
import random
import select
import signal
import subprocess
import sys
import tempfile
import time
import tty
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# Runs from the source tree: leave no __pycache__ behind in it.
sys.dont_write_bytecode = True

import frame_codec  # noqa: E402  (the simulator's codec, checked on its own below)
from chip_model_location import BUILD_FOLDER_VARIABLE, default_chip_model_path  # noqa: E402

SIMULATOR = os.path.join(HERE, "board_simulator.py")
PYTHON = "/usr/bin/python3"
# The chip model that the program's build writes; ctest passes it with --chip-model.
CHIP_MODEL = default_chip_model_path()
ANNOUNCEMENT_FOLDER_VARIABLE = "DEVKIT_SIMULATED_PORTS"
IO_TIMEOUT = 3.0
QUIET_PERIOD = 0.3


def string_field(text):
    data = text.encode()
    return len(data).to_bytes(2, "big") + data


def simulator_environment(announce_to=None, build_folder=None):
    # Announces only where a test asks, whatever the caller's environment says.
    environment = {key: value for key, value in os.environ.items()
                   if key not in (ANNOUNCEMENT_FOLDER_VARIABLE, BUILD_FOLDER_VARIABLE)}
    if announce_to is not None:
        environment[ANNOUNCEMENT_FOLDER_VARIABLE] = announce_to
    if build_folder is not None:
        environment[BUILD_FOLDER_VARIABLE] = build_folder
    return environment


class Simulator:
    """One simulator process, its control pipes and the program's side of its pty."""

    def __init__(self, *arguments, announce_to=None, build_folder=None):
        """With `build_folder`, the simulator is left to find the chip model there itself."""
        model = ["--chip-model", CHIP_MODEL] if build_folder is None else []
        self.process = subprocess.Popen([PYTHON, SIMULATOR, *model, *arguments],
                                        env=simulator_environment(announce_to, build_folder),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self._stdout = b""
        self.ready_line = self._read_line()
        ready = json.loads(self.ready_line)
        self.pty = ready["pty"]
        self.port_name = ready["port_name"]
        self.port = None
        self.decoder = frame_codec.FrameDecoder()
        self.open_port()

    def open_port(self):
        self.port = os.open(self.pty, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.port)

    def close_port(self):
        if self.port is not None:
            os.close(self.port)
            self.port = None

    def stop(self):
        self.close_port()
        if self.process.poll() is None:
            # Asked to end as any program is, so that it removes its line's name on the way out.
            self.process.terminate()
            try:
                self.process.wait(timeout=IO_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()

    def _read_line(self, timeout=IO_TIMEOUT):
        deadline = time.monotonic() + timeout
        while b"\n" not in self._stdout:
            remaining = deadline - time.monotonic()
            fd = self.process.stdout.fileno()
            if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
                raise AssertionError("no line from the simulator")
            chunk = os.read(fd, 65536)
            if not chunk:
                raise AssertionError("simulator closed its stdout")
            self._stdout += chunk
        line, self._stdout = self._stdout.split(b"\n", 1)
        return line.decode()

    def send_control_line(self, line):
        self.process.stdin.write(line + b"\n")
        self.process.stdin.flush()

    def send_control(self, **request):
        self.send_control_line(json.dumps(request).encode())

    def read_reply(self, extra_wait=0.0):
        return json.loads(self._read_line(timeout=IO_TIMEOUT + extra_wait))

    def control(self, **request):
        self.send_control(**request)
        return self.read_reply(extra_wait=request.get("timeout", 0))

    def send(self, seq, flags, command, payload=b""):
        os.write(self.port, frame_codec.encode_frame(seq, flags, command, payload))

    def read_chunks(self, count, timeout=IO_TIMEOUT):
        """Reads until `count` good frames arrived; returns (frames, raw chunks)."""
        frames, chunks = [], []
        deadline = time.monotonic() + timeout
        while len(frames) < count:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self.port], [], [], remaining)[0]:
                raise AssertionError("got %d of %d frames" % (len(frames), count))
            chunk = os.read(self.port, 4096)
            chunks.append(chunk)
            frames += self.decoder.feed(chunk)
        return frames, chunks

    def read_frames(self, count=1):
        return self.read_chunks(count)[0]

    def request(self, command, payload=b"", seq=7):
        self.send(seq, 0x00, command, payload)
        return self.read_frames()[0]

    def assert_quiet(self, test):
        readable = select.select([self.port], [], [], QUIET_PERIOD)[0]
        test.assertEqual(readable, [], "the simulator sent something")


class SimulatorTest(unittest.TestCase):
    arguments = ()

    def setUp(self):
        self.sim = Simulator(*self.arguments)
        self.addCleanup(self.sim.stop)

    def assertFrame(self, frame, seq, flags, command, payload=b""):
        self.assertEqual(tuple(frame), (seq, flags, command, payload))


class CodecTest(unittest.TestCase):
    def test_crc_and_frame_layout(self):
        self.assertEqual(frame_codec.crc16(b"123456789"), 0x5502)
        self.assertEqual(frame_codec.encode_link(b"123456789").hex(),
                         "e70009313233343536373839" + "5502")
        self.assertEqual(frame_codec.encode_application(0x2A, 0x01, 10, b"").hex(),
                         "102a010a0000")


DEFAULT_FIRMWARE_REPLY = (bytes([1, 0, 8]) + string_field("1.0.0") + string_field("1.0.0")
                          + string_field("2.12.2") + string_field("simulator")
                          + string_field("2026-12-15 00:00:00"))
DEFAULT_SLOT = b"\x01\x41\x14"
DEFAULT_BOARD_REPLY = (bytes([4, 0, 8, 0, 4])
                       + b"".join(string_field(name) + DEFAULT_SLOT for name in "ABCD")
                       + string_field("2.12.2") + bytes([0, 1, 0, 3]))


class IdentificationTest(SimulatorTest):
    def test_ready_line_names_the_pty(self):
        self.assertRegex(self.sim.ready_line,
                         r'^\{"event":"ready","pty":"/[^"]*/board-line-[^/"]+/line","port_name":null\}$')
        self.assertTrue(os.isatty(self.sim.port))
        # A name of its own, for the pty the simulator holds.
        path = json.loads(self.sim.ready_line)["pty"]
        self.assertRegex(os.path.realpath(path), r"^/dev/pts/\d+$")

    def test_default_board_identifies_itself(self):
        self.assertFrame(self.sim.request(35, seq=0x11), 0x11, 0x01, 35, DEFAULT_FIRMWARE_REPLY)
        self.assertFrame(self.sim.request(255, seq=0x12), 0x12, 0x01, 255, DEFAULT_BOARD_REPLY)

    def test_board_information_formats(self):
        slots = [{"name": "A", "chip_id": 0x14},
                 {"name": "B", "enabled": False, "chip_id": "0x4114", "extra1": 1, "extra2": 2}]
        self.assertTrue(self.sim.control(op="configure", board_type=21, slots=slots,
                                         board_version="1.2.3")["ok"])
        slot_list = bytes.fromhex("0002" "000141010014")
        second_slot = bytes.fromhex("000142004114")
        text = string_field("1.2.3")
        modes = bytes.fromhex("00010003")
        zeros = bytes(8)
        extras = bytes.fromhex("0000000100000002")
        cases = {
            0: "000015" "0214ff" + b"1.2.3\0".hex(),
            16: "100015" "0214ff" + b"1.2.3\0".hex(),
            2: "020015",
            3: "030015" + (slot_list + second_slot + text).hex(),
            4: "040015" + (slot_list + second_slot + text + modes).hex(),
            5: "050015" + (slot_list + zeros + second_slot + extras + text + modes).hex(),
        }
        for board_format, expected in cases.items():
            with self.subTest(board_format=board_format):
                self.assertTrue(self.sim.control(op="configure", board_format=board_format)["ok"])
                reply = self.sim.request(255)
                self.assertEqual(reply.flags, 0x01)
                self.assertEqual(reply.payload.hex(), expected)

    def test_bad_configuration_is_refused_whole(self):
        reply = self.sim.control(op="configure", board_type=3, current_mode=70000)
        self.assertFalse(reply["ok"])
        self.assertIn("current_mode", reply["error"])
        self.assertFalse(self.sim.control(op="configure", hostname="x" * 2000)["ok"])
        self.assertEqual(self.sim.request(35).payload, DEFAULT_FIRMWARE_REPLY)


class LegacyFirmwareTest(SimulatorTest):
    arguments = ("--legacy-firmware", "--board-format", "0", "--board-type", "0x15")

    def test_firmware_information_is_not_supported(self):
        self.assertFrame(self.sim.request(35, seq=3), 3, 0x03, 35)
        self.assertFrame(self.sim.request(255, seq=4), 4, 0x01, 255,
                         bytes.fromhex("000015" "04" "14141414") + b"2.12.2\0")


class ConfigFileTest(unittest.TestCase):
    def run_simulator(self, config, *arguments):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as file:
            json.dump(config, file)
        self.addCleanup(os.unlink, file.name)
        return Simulator("--config", file.name, *arguments)

    def test_command_line_overrides_file(self):
        sim = self.run_simulator({"board_type": 19, "bsp_version": "3.0.1"}, "--board-type", "7")
        self.addCleanup(sim.stop)
        reply = sim.request(35).payload
        self.assertEqual(reply[1:3], b"\x00\x07")
        self.assertIn(string_field("3.0.1"), reply)

    def test_bad_file_fails_before_ready(self):
        with tempfile.NamedTemporaryFile("w", suffix=".json") as file:
            json.dump({"slots": [{"chip": 1}]}, file)
            file.flush()
            result = subprocess.run([PYTHON, SIMULATOR, "--config", file.name],
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        self.assertIn(b"chip", result.stderr)


class ModeChangeTest(SimulatorTest):
    def test_supported_mode_is_answered_then_announced(self):
        self.sim.send(9, 0x00, 253, b"\x00\x02")
        first, event = self.sim.read_frames(2)
        self.assertFrame(first, 9, 0x01, 253)
        self.assertFrame(event, event.seq, 0x00, 252, b"\x00\x02")
        self.assertEqual(self.sim.request(255).payload[-4:], bytes.fromhex("00020003"))

    def test_refused_modes(self):
        for payload, flags in ((b"\x00\x04", 0x05), (b"\x00\x03", 0x05), (b"\x00\x00", 0x05),
                               (b"\x02", 0x07)):
            with self.subTest(payload=payload.hex()):
                self.assertFrame(self.sim.request(253, payload), 7, flags, 253)
        self.sim.assert_quiet(self)
        self.assertEqual(self.sim.request(255).payload[-4:], bytes.fromhex("00010003"))


class ReplyTableTest(SimulatorTest):
    def test_table_entries_and_fallback(self):
        self.assertTrue(self.sim.control(op="reply", command=20, payload="abcd")["ok"])
        self.assertTrue(self.sim.control(op="reply", command=35, status=5)["ok"])
        self.assertTrue(self.sim.control(op="reply", command=21, silent=True)["ok"])
        self.assertFrame(self.sim.request(20), 7, 0x01, 20, b"\xab\xcd")
        self.assertFrame(self.sim.request(35), 7, 0x0B, 35)
        self.assertFrame(self.sim.request(99, b"\x01"), 7, 0x03, 99)
        self.sim.send(8, 0x00, 21, b"\x00")
        self.sim.assert_quiet(self)
        recorded = self.sim.control(op="frames")["frames"]
        self.assertEqual([frame["command"] for frame in recorded], [20, 35, 99, 21])

    def test_bad_requests_are_refused(self):
        for request in ({"command": 256}, {"command": 20, "payload": "abc"},
                        {"command": 20, "status": 8}, {"payload": "00"}):
            with self.subTest(request=request):
                self.assertFalse(self.sim.control(op="reply", **request)["ok"])


class EventTest(SimulatorTest):
    def test_event_and_its_recorded_answer(self):
        self.assertEqual(self.sim.control(op="event", command=29, payload="01", seq=0x2A),
                         {"ok": True, "seq": 0x2A})
        self.assertFrame(self.sim.read_frames()[0], 0x2A, 0x00, 29, b"\x01")
        self.sim.send(0x2A, 0x01, 29)
        reply = self.sim.control(op="wait_frames", count=1, timeout=2)
        self.assertEqual(reply, {"ok": True, "junk_bytes": 0, "frames": [
            {"seq": 0x2A, "flags": 1, "command": 29, "payload": ""}]})

    def test_own_sequence_counter(self):
        first = self.sim.control(op="event", command=10)["seq"]
        second = self.sim.control(op="event", command=10)["seq"]
        self.assertEqual(second, (first + 1) & 0xFF)
        self.assertEqual([frame.seq for frame in self.sim.read_frames(2)], [first, second])

    def test_wait_serves_the_pty_and_times_out(self):
        self.sim.send_control(op="wait_frames", count=2, timeout=2)
        self.assertFrame(self.sim.request(255, seq=1), 1, 0x01, 255, DEFAULT_BOARD_REPLY)
        self.sim.send(2, 0x00, 35)
        reply = self.sim.read_reply()
        self.assertTrue(reply["ok"])
        self.assertEqual([frame["seq"] for frame in reply["frames"]], [1, 2])
        self.assertTrue(self.sim.control(op="clear")["ok"])
        reply = self.sim.control(op="wait_frames", count=1, timeout=0.1)
        self.assertEqual(reply, {"ok": False, "error": "timeout", "frames": [], "junk_bytes": 0})

    def test_raw_bytes_go_out_as_they_stand(self):
        self.assertTrue(self.sim.control(op="raw", hex="e7 00 00 55")["ok"])
        self.assertEqual(os.read(self.sim.port, 16), bytes.fromhex("e7000055"))


class ReceiveTest(SimulatorTest):
    def test_resynchronises_and_counts_junk(self):
        good = frame_codec.encode_frame(5, 0x00, 99, b"")
        bad_crc = good[:-1] + bytes([good[-1] ^ 0x01])
        bad_size = frame_codec.encode_link(bytes.fromhex("10050063000200"))
        noise = b"\x01\x02" + b"\xe7\x00\x00" + b"\xe7\x06\x73"
        os.write(self.sim.port, noise + bad_crc + bad_size + good)
        self.assertFrame(self.sim.read_frames()[0], 5, 0x03, 99)
        recorded = self.sim.control(op="frames")
        self.assertEqual(recorded["frames"], [{"seq": 5, "flags": 0, "command": 99,
                                               "payload": ""}])
        self.assertEqual(recorded["junk_bytes"], len(noise) + len(bad_crc) + len(bad_size))

    def test_port_can_be_closed_and_reopened(self):
        self.sim.close_port()
        self.sim.open_port()
        self.assertFrame(self.sim.request(99), 7, 0x03, 99)


class FaultTest(SimulatorTest):
    def fault(self, kind, **extra):
        reply = self.sim.control(op="fault", kind=kind, **extra)
        self.assertTrue(reply["ok"], reply)
        return reply["faults"]

    def test_split_delivery(self):
        self.fault("split")
        self.sim.send(3, 0x00, 255)
        frames, chunks = self.sim.read_chunks(1)
        self.assertFrame(frames[0], 3, 0x01, 255, DEFAULT_BOARD_REPLY)
        self.assertGreater(len(chunks), 5, "the frame came in too few pieces")

    def test_garbage_before_each_frame(self):
        self.fault("garbage")
        self.sim.send(3, 0x00, 99)
        frames, chunks = self.sim.read_chunks(1)
        expected = frame_codec.encode_frame(3, 0x03, 99, b"")
        received = b"".join(chunks)
        self.assertTrue(received.endswith(expected))
        prefix = received[:-len(expected)]
        self.assertIn(frame_codec.START_BYTE, prefix)
        self.assertEqual(self.sim.decoder.junk_bytes, len(prefix))
        self.assertFrame(frames[0], 3, 0x03, 99)

    def test_bad_crc_for_the_next_frames_only(self):
        self.assertEqual(self.fault("bad_crc", count=2)["bad_crc"], 2)
        for seq in (1, 2, 3):
            self.sim.send(seq, 0x00, 99)
        frames = self.sim.read_frames()
        self.assertEqual([frame.seq for frame in frames], [3])
        self.assertEqual(self.sim.decoder.junk_bytes, 2 * 11)
        self.assertEqual(self.fault("split")["bad_crc"], 0)

    def test_silence_until_reset(self):
        self.fault("silence")
        self.sim.send(1, 0x00, 253, b"\x00\x02")
        self.sim.assert_quiet(self)
        self.assertEqual(len(self.sim.control(op="frames")["frames"]), 1)
        self.assertEqual(self.fault("none"), {"bad_crc": 0, "split": False,
                                              "garbage": False, "silence": False})
        self.assertEqual(self.sim.request(255).payload[-4:], bytes.fromhex("00010003"))

    def test_held_answers_go_out_in_order_on_release(self):
        self.assertTrue(self.sim.control(op="hold", after=255)["ok"])
        self.assertEqual(self.sim.request(255, seq=1).command, 255)
        for seq in (2, 3):
            self.sim.send(seq, 0x00, 99)
        self.sim.assert_quiet(self)
        self.assertEqual(len(self.sim.control(op="frames")["frames"]), 3)
        self.assertEqual(self.sim.control(op="release"), {"ok": True, "released": 2})
        self.assertEqual([frame.seq for frame in self.sim.read_frames(2)], [2, 3])
        self.assertEqual(self.sim.request(99, seq=4).seq, 4)
        self.assertFalse(self.sim.control(op="hold", after=256)["ok"])

    def test_hangup_reaches_the_port(self):
        self.assertTrue(self.sim.control(op="hangup")["ok"])
        self.assertTrue(select.select([self.sim.port], [], [], IO_TIMEOUT)[0])
        try:
            data = os.read(self.sim.port, 16)
        except OSError as error:
            self.assertEqual(error.errno, errno.EIO)
        else:
            self.assertEqual(data, b"")
        self.assertFalse(self.sim.control(op="event", command=10)["ok"])
        self.assertTrue(self.sim.control(op="frames")["ok"])
        self.assertEqual(self.sim.control(op="quit"), {"ok": True})
        self.assertEqual(self.sim.process.wait(timeout=IO_TIMEOUT), 0)


def announcements(folder):
    """Port name -> lines of its announcement file (hidden files are drafts, as for readers)."""
    result = {}
    for name in sorted(name for name in os.listdir(folder) if not name.startswith(".")):
        with open(os.path.join(folder, name), encoding="utf-8") as file:
            result[name] = file.read().splitlines()
    return result


class AnnouncingTest(unittest.TestCase):
    """Simulators announcing their ports in a fresh folder."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def start(self, *arguments, announce_to=None):
        sim = Simulator(*arguments, announce_to=announce_to)
        self.addCleanup(sim.stop)
        return sim


class AnnouncementTest(AnnouncingTest):
    def test_ports_are_announced_while_the_simulators_run(self):
        first = self.start(announce_to=self.folder)
        second = self.start("--announce-dir", self.folder)
        named = self.start("--announce-dir", self.folder, "--port-name", "ttyACM7",
                           "--description", "Tamrel DUT", "--description", "CDC data")
        self.assertEqual((first.port_name, second.port_name, named.port_name),
                         ("ttySIM0", "ttySIM1", "ttyACM7"))
        self.assertEqual(announcements(self.folder), {
            "ttySIM0": [first.pty, "Tamrel DevKit"], "ttySIM1": [second.pty, "Tamrel DevKit"],
            "ttyACM7": [named.pty, "Tamrel DUT", "CDC data"]})
        self.assertEqual(first.control(op="quit"), {"ok": True})
        first.process.wait(timeout=IO_TIMEOUT)
        second.process.stdin.close()
        second.process.wait(timeout=IO_TIMEOUT)
        named.process.send_signal(signal.SIGTERM)
        named.process.wait(timeout=IO_TIMEOUT)
        self.assertEqual(announcements(self.folder), {})

    def test_freed_name_is_taken_again(self):
        self.start(announce_to=self.folder)
        self.start(announce_to=self.folder).control(op="quit")
        self.assertEqual(self.start(announce_to=self.folder).port_name, "ttySIM1")

    def test_hangup_withdraws_the_port(self):
        sim = self.start(announce_to=self.folder)
        self.assertTrue(sim.control(op="hangup")["ok"])
        self.assertEqual(announcements(self.folder), {})

    def test_bad_announcement_options_fail_before_ready(self):
        for option in (["--port-name", "../ttySIM0"], ["--description", ""]):
            with self.subTest(option=option):
                result = subprocess.run([PYTHON, SIMULATOR, "--announce-dir", self.folder, *option],
                                        stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
        self.assertEqual(os.listdir(self.folder), [])


class UpgradeTest(AnnouncingTest):
    def start_board(self, *arguments):
        self.sim = self.start("--bsp-version", "2.12.2", *arguments, announce_to=self.folder)
        return self.sim

    def assertVersion(self, version):
        encoded = string_field(version)
        self.assertIn(encoded + string_field("simulator"), self.sim.request(35).payload)
        self.assertTrue(self.sim.request(255).payload.endswith(encoded + bytes.fromhex("00010003")))

    def test_psoc_board_waits_in_its_bootloader_until_asked_who_it_is(self):
        self.start_board("--upgrade-version", "3.1.0")
        self.assertFrame(self.sim.request(254, seq=0x21), (0x21, 0x01, 254, b""))
        self.assertEqual(announcements(self.folder), {
            "ttySIM0": [self.sim.pty, "Tamrel DevKit"],
            "ttySIM1": [self.sim.pty, "DFU USB CDC Transport"]})
        self.sim.request(254)
        self.assertEqual(len(announcements(self.folder)), 2, "a second bootloader port")
        self.assertVersion("3.1.0")
        self.assertEqual(list(announcements(self.folder)), ["ttySIM0"])

    def test_bootloader_kinds_and_versions(self):
        cases = ((("--bootloader", "stm32", "--upgrade-version", "3.1.0"), "3.1.0", False),
                 (("--bootloader", "none"), "2.12.2", False),
                 ((), "2.12.2", True))
        for arguments, version, bootloader_port in cases:
            with self.subTest(arguments=arguments):
                sim = self.start_board(*arguments)
                self.assertFrame(sim.request(254), (7, 0x01, 254, b""))
                self.assertEqual("ttySIM1" in announcements(self.folder), bootloader_port)
                self.assertVersion(version)
                self.assertEqual(sim.control(op="quit"), {"ok": True})
                sim.process.wait(timeout=IO_TIMEOUT)
                self.assertEqual(announcements(self.folder), {})

    def test_upgrade_keys_through_configure(self):
        self.start_board()
        self.assertFalse(self.sim.control(op="configure", bootloader="usb")["ok"])
        self.assertFalse(self.sim.control(op="configure", upgrade_version="x" * 2000)["ok"])
        self.assertTrue(self.sim.control(op="configure", bootloader="stm32",
                                         upgrade_version="4.0.0")["ok"])
        self.sim.request(254)
        self.assertEqual(list(announcements(self.folder)), ["ttySIM0"])
        self.assertVersion("4.0.0")

    def assertFrame(self, frame, expected):
        self.assertEqual(tuple(frame), expected)


class LifetimeTest(SimulatorTest):
    def test_end_of_input_ends_the_simulator(self):
        self.sim.process.stdin.close()
        self.assertEqual(self.sim.process.wait(timeout=IO_TIMEOUT), 0)

    def test_malformed_control_lines_get_an_error(self):
        for line in (b"not json", b"[1]", b'{"op":"dance"}', b'{"op":"fault","kind":"fire"}'):
            with self.subTest(line=line):
                self.sim.send_control_line(line)
                reply = self.sim.read_reply()
                self.assertFalse(reply["ok"])
                self.assertTrue(reply["error"])


class ManufacturingTest(SimulatorTest):
    arguments = ("--manufacturing",)

    def test_off_by_default(self):
        other = Simulator()
        self.addCleanup(other.stop)
        self.assertFrame(other.request(204, b"\x01\x00"), 7, 0x03, 204)

    def test_fixed_answers_follow_the_configuration(self):
        self.assertTrue(self.sim.control(op="configure", haptic_driver_ready=False, i2c_chip_id="0x0614",
                                         flash_id="0x1540EF")["ok"])
        self.assertFrame(self.sim.request(200), 7, 0x01, 200, b"\x00")
        self.assertFrame(self.sim.request(206, b"\x02\x00\x03"), 7, 0x01, 206, b"\x01")
        self.assertFrame(self.sim.request(207, b"\x00"), 7, 0x01, 207, b"\x06\x14")
        self.assertFrame(self.sim.request(210), 7, 0x01, 210, b"\x00\x15\x40\xef")

    def test_adc_reads_the_configured_volts(self):
        self.assertTrue(self.sim.control(op="configure", adc_volts={"0": 1.66, "6": -0.01})["ok"])
        self.assertFrame(self.sim.request(204, b"\x03\x00\x06\x02"), 7, 0x01, 204,
                         b"\x03\x00\xa6\xff\xff\x00\x00")
        self.assertFrame(self.sim.request(204, b"\x02\x00"), 7, 0x07, 204)

    def test_written_pins_read_back_over_the_configured_levels(self):
        self.assertTrue(self.sim.control(op="configure", gpio_high=[[7, 5]])["ok"])
        self.assertFrame(self.sim.request(202, b"\x02\x07\x04\x07\x05"), 7, 0x01, 202,
                         b"\x02\x07\x04\x00\x07\x05\x01")
        self.assertFrame(self.sim.request(201, b"\x02\x07\x04\x01\x07\x05\x00"), 7, 0x01, 201, b"\x01")
        self.assertFrame(self.sim.request(202, b"\x02\x07\x04\x07\x05"), 7, 0x01, 202,
                         b"\x02\x07\x04\x01\x07\x05\x00")

    def test_samples_follow_the_signal(self):
        self.assertTrue(self.sim.control(op="configure", signal={"amplitude": 2.0, "frequency": 50,
                                                                  "offset": 1.0})["ok"])
        # channel 4, 4 samples at 200 per second: 0, 90, 180 and 270 degrees.
        frame = self.sim.request(208, b"\x04\x00\x04\x00\xc8\x07\xd0")
        self.assertFrame(frame, 7, 0x01, 208, b"\x00\x00\x64\x00\xc8\x00\x64\x00\x00")
        frame = self.sim.request(209, b"\x02\x03\x00\x02\x00\xc8\x07\xd0")
        self.assertFrame(frame, 7, 0x01, 209, b"\x00\x00\x64\x00\xc8")
        self.assertFrame(self.sim.request(208, b"\x04\x03\x39\x00\xc8\x07\xd0"), 7, 0x07, 208)

    def test_played_waveform_reports_its_selection_when_done(self):
        self.assertFrame(self.sim.request(47, b"\x00\x00\x00\x01" + bytes(10) + b"\x04"), 7, 0x01, 47)
        self.sim.send(8, 0x00, 28, b"\x00")
        answer, event = self.sim.read_frames(2)
        self.assertFrame(answer, 8, 0x01, 28)
        self.assertEqual((event.flags, event.command, event.payload), (0x00, 29, b"\x01\x04"))
        self.assertTrue(self.sim.control(op="configure", wave_done_gpio=3)["ok"])
        self.sim.send(9, 0x00, 28, b"\x00")
        self.assertEqual(self.sim.read_frames(2)[1].payload, b"\x01\x03")


def feedback_key(slot=0, feedback="default"):
    return string_field("PlaybackController-%d" % slot) + string_field(feedback)


def set_waveform_payload(slot, feedback, mask, segment):
    """Set-Waveform as the program sends it: mode 0, stabilization 4 ms, identifier 1, 8 kSa/s."""
    return (feedback_key(slot, feedback) + bytes.fromhex("00" "0004" "00000001" "00000008" "01")
            + segment + bytes([slot, mask]))


def register_values(read_register_reply):
    """Address -> value of a Read-Register answer (count, then address u8 and value u16 each)."""
    data = read_register_reply
    return {data[i]: int.from_bytes(data[i + 1:i + 3], "big") for i in range(1, len(data), 3)}


# 30 V to 50 V, 100 Hz, 3 cycles; the chip default is 0 V to 60 V, 175 Hz, 1 cycle.
SEGMENT = bytes.fromhex("0bb8" "1388" "2710" "00000003")
DEFAULT_SEGMENT = bytes.fromhex("0000" "1770" "445c" "00000001")


def waveform_reply(slot, feedback, identifier, sync, mask, segment, stabilization=4):
    return (identifier.to_bytes(4, "big") + feedback_key(slot, feedback)
            + bytes([sync, mask, 0, 1]) + segment + bytes.fromhex("00000008")
            + stabilization.to_bytes(2, "big"))


# A press event as Set-Sensing-Config sends it (press, threshold 1000, hold 100, threshold type,
# sine, amplitude 60, period 40) and as Get-Sensing-Config returns it.
SENT_EVENT = bytes.fromhex("00" "03e8" "0064" "00" "01" "0000003c" "28")
READ_EVENT = bytes.fromhex("0064" "03e8" "00" "00" "01" "0000003c" "28")


class ChipFirmwareTest(SimulatorTest):
    """The default board: four QVR4120 rev C chips in Haptic mode."""

    def answer(self, command, payload=b""):
        frame = self.sim.request(command, payload)
        return frame.status, frame.payload

    def assertAnswer(self, command, payload, status, reply=b""):
        self.assertEqual(self.answer(command, payload), (status, reply))

    def registers(self, slot):
        status, payload = self.answer(2, bytes([slot]))
        self.assertEqual(status, 0)
        self.assertEqual(len(payload), 1 + 3 * payload[0])
        return register_values(payload)

    def test_registers_start_at_the_reset_values_of_the_chip_model(self):
        with open(CHIP_MODEL, encoding="utf-8") as file:
            revision_c = json.load(file)["chips"]["0x4114"]["registers"]
        registers = self.registers(3)
        self.assertEqual(sorted(registers), [register["address"] for register in revision_c])
        # IC_STATUS: FIFO empty; READ: BC 80; CHIP_ID as the map gives it.
        self.assertEqual((registers[0x01], registers[0x02], registers[0x26]), (0x0001, 0x0050, 13))

    def test_set_register_writes_only_writable_bits_of_its_slot(self):
        self.assertAnswer(1, bytes.fromhex("01 03 12 34"), 0, b"\x01")
        self.assertAnswer(1, bytes.fromhex("01 02 ff ff"), 0, b"\x01")
        self.assertAnswer(1, bytes.fromhex("01 26 00 00"), 0, b"\x00")  # read-only CHIP_ID
        self.assertAnswer(1, bytes.fromhex("01 ee 00 01"), 0, b"\x00")  # no such register
        written = self.registers(1)
        self.assertEqual((written[0x03], written[0x02], written[0x26]), (0x1234, 0x00FF, 13))
        self.assertEqual(self.registers(0)[0x03], 0)

    def test_stored_waveform_and_trigger(self):
        self.assertAnswer(32, feedback_key(2), 0, waveform_reply(2, "default", 0, 0, 0x01, DEFAULT_SEGMENT))
        self.assertAnswer(30, feedback_key(2), 0, b"\x01\x00\x01")
        self.assertAnswer(32, feedback_key(2, "release"), 0, bytes(4))
        self.assertAnswer(30, feedback_key(2, "release"), 0, b"\x00")
        self.assertAnswer(41, set_waveform_payload(2, "release", 0x0A, SEGMENT), 0)
        self.assertAnswer(22, feedback_key(2, "release") + b"\x01\x01", 0)
        self.assertAnswer(32, feedback_key(2, "release"), 0, waveform_reply(2, "release", 1, 0, 0x0A, SEGMENT))
        self.assertAnswer(30, feedback_key(2, "release"), 0, b"\x01\x01\x01")

    def test_sync_marks_the_listed_slots(self):
        self.assertAnswer(24, b"\x01" + feedback_key(0) + bytes.fromhex("0002 00 02"), 0)
        # The sync flag follows the identifier and the two names.
        flag_offset = 4 + len(feedback_key(0))
        synchronised = [self.answer(32, feedback_key(slot))[1][flag_offset] for slot in range(4)]
        self.assertEqual(synchronised, [1, 0, 1, 0])
        self.assertAnswer(24, b"\x00" + feedback_key(0) + bytes.fromhex("0001 02"), 0)
        self.assertEqual(self.answer(32, feedback_key(2))[1][flag_offset], 0)

    def test_sensing_blocks_per_channel(self):
        self.assertAnswer(31, b"\x00", 0, b"\x00")
        self.assertAnswer(44, bytes.fromhex("00 02 01 01") + SENT_EVENT, 0)
        self.assertAnswer(44, bytes.fromhex("00 00 01 02") + SENT_EVENT + SENT_EVENT, 0)
        self.assertAnswer(45, bytes.fromhex("00 02 02") + feedback_key(0) + b"\x00"
                          + feedback_key(0, "release") + b"\x01", 0)
        self.assertAnswer(31, b"\x00", 0, bytes.fromhex("02" "00 01 02") + READ_EVENT + READ_EVENT
                          + bytes.fromhex("02 01 01") + READ_EVENT)
        self.assertAnswer(31, b"\x01", 0, b"\x00")
        self.assertAnswer(23, b"\x00\x00", 0)
        self.assertAnswer(31, b"\x00", 0, bytes.fromhex("01 02 01 01") + READ_EVENT)

    def test_save_load_and_factory_reset(self):
        self.assertAnswer(41, set_waveform_payload(0, "default", 0x03, SEGMENT), 0)
        self.assertAnswer(3, b"", 0)
        saved = self.answer(32, feedback_key(0))
        self.assertAnswer(41, set_waveform_payload(0, "default", 0x0F, DEFAULT_SEGMENT), 0)
        self.assertAnswer(44, bytes.fromhex("00 00 00 01") + SENT_EVENT, 0)
        self.assertAnswer(4, b"", 0)
        self.assertEqual(self.answer(32, feedback_key(0)), saved)
        self.assertAnswer(31, b"\x00", 0, b"\x00")
        self.assertAnswer(5, b"", 0)
        self.assertAnswer(4, b"", 0)
        self.assertAnswer(32, feedback_key(0), 0, waveform_reply(0, "default", 0, 0, 0x01, DEFAULT_SEGMENT))

    def test_slot_commands_answer_without_payload(self):
        for command, payload in ((20, b"\x01"), (21, b"\x01"), (25, bytes.fromhex("01 01 2a 00000064")),
                                 (26, b"\x01"), (217, b"\x03")):
            with self.subTest(command=command):
                self.assertAnswer(command, payload, 0)

    def test_malformed_and_misdirected_requests(self):
        cases = (
            (1, b"\x00\x03\x12", 3), (1, b"\x00\x03\x12\x34\x00", 3), (2, b"", 3), (2, b"\x04", 3),
            (3, b"\x00", 3), (4, b"\x00", 3), (5, b"\x00", 3),
            (20, b"", 3), (21, b"\x09", 3), (22, feedback_key(0) + b"\x01", 3),
            (24, b"\x01" + feedback_key(0) + bytes.fromhex("0002 00"), 3),
            (24, b"\x01" + feedback_key(0) + bytes.fromhex("0001 07"), 3),
            (25, b"\x00\x01\x2a", 3), (26, b"", 3), (30, feedback_key(0)[:-1], 3),
            (31, b"", 3), (32, b"\x00\x05ab", 3), (23, b"\x00", 3),
            (41, set_waveform_payload(0, "default", 1, SEGMENT)[:-1], 3),
            (41, set_waveform_payload(0, "default", 1, SEGMENT) + b"\x00", 3),
            (44, bytes.fromhex("00 00 01 01") + SENT_EVENT[:-1], 3),
            (45, bytes.fromhex("00 00 01") + feedback_key(0), 3), (217, b"", 3),
            (33, b"", 2), (34, b"", 2), (40, b"\x00\x00", 2), (130, b"\x00\x00", 2),
        )
        for command, payload, status in cases:
            with self.subTest(command=command, payload=payload.hex()):
                self.assertAnswer(command, payload, status)
        self.assertEqual(self.registers(0)[0x03], 0, "a refused write changed a register")


class UntrustedPayloadTest(SimulatorTest):
    """Whatever bytes arrive, each request gets one answer and the board keeps answering."""
    arguments = ("--chips", "0x4114,-,0x1234")

    def test_random_payloads(self):
        generator = random.Random(21)
        haptic = (1, 2, 3, 4, 5, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 41, 44, 45, 217)
        for mode, commands in ((1, haptic), (2, (33, 34, 40, 130))):
            self.assertTrue(self.sim.control(op="configure", current_mode=mode)["ok"])
            for command in commands:
                for length in (0, 1, 2, 3, 4, 7, 12, 40, 300):
                    payload = bytes(generator.randrange(256) for _ in range(length))
                    with self.subTest(command=command, payload=payload.hex()):
                        self.assertIn(self.sim.request(command, payload).status, (0, 3, 5))
        self.assertEqual(self.sim.request(33).status, 0)


class ChipListTest(unittest.TestCase):
    def start(self, *arguments):
        sim = Simulator(*arguments)
        self.addCleanup(sim.stop)
        return sim

    def test_chips_option_disabled_and_unknown_chips(self):
        sim = self.start("--chips", "0x006A,-,0x1234")
        board = sim.request(255).payload
        self.assertEqual(board[5:11], string_field("A") + bytes.fromhex("01 006a"))
        registers = sim.request(2, b"\x00").payload
        self.assertEqual(len(registers), 1 + 3 * registers[0])
        self.assertEqual(register_values(registers)[0x00], 0)
        for slot, status in ((1, 5), (2, 5), (3, 3)):
            with self.subTest(slot=slot):
                self.assertEqual(sim.request(2, bytes([slot])).status, status)
                self.assertEqual(sim.request(1, bytes([slot, 3, 0, 1])).status, status)
        self.assertEqual(sim.request(32, feedback_key(2)).payload, bytes(4))

    def test_configured_slots_take_new_chips(self):
        sim = self.start()
        self.assertEqual(sim.request(1, bytes.fromhex("00 03 12 34")).payload, b"\x01")
        self.assertTrue(sim.control(op="configure", slots=[{"chip_id": "0x000D"}])["ok"])
        self.assertEqual(sim.request(2, b"\x01").status, 3)
        self.assertEqual(register_values(sim.request(2, b"\x00").payload)[0x03], 0)

    def test_bad_chip_options_fail_before_ready(self):
        for option in (["--chips", "0x4114,x"], ["--chip-model", "/nonexistent/chip-model.json"]):
            with self.subTest(option=option):
                result = subprocess.run([PYTHON, SIMULATOR, *option], stdin=subprocess.DEVNULL,
                                        capture_output=True, timeout=10)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")


class ChipModelLookupTest(unittest.TestCase):
    """Started without --chip-model, as by hand: the model of the build in $DEVKIT_BUILD_DIR."""

    MARKED_RESET_VALUE = 0x1234

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.build_folder = folder.name
        self.model_path = os.path.join(self.build_folder, "bin", "chip-model.json")

    def lay_model(self, text):
        os.makedirs(os.path.dirname(self.model_path), exist_ok=True)
        with open(self.model_path, "w", encoding="utf-8") as file:
            file.write(text)

    def lay_marked_model(self):
        """The real model, its QVR4120 rev C left with one register only that no build has."""
        with open(CHIP_MODEL, encoding="utf-8") as file:
            document = json.load(file)
        key = next(key for key in document["chips"] if int(key, 16) == 0x4114)
        document["chips"][key]["registers"] = [{"address": 0x7E, "name": "MARK", "fields": [
            {"name": "MARK", "position": 0, "length": 16, "default": self.MARKED_RESET_VALUE,
             "writable": True}]}]
        self.lay_model(json.dumps(document))

    def test_model_of_the_build_folder_is_read(self):
        self.lay_marked_model()
        sim = Simulator(build_folder=self.build_folder)
        self.addCleanup(sim.stop)
        self.assertEqual(sim.request(2, b"\x00").payload, bytes.fromhex("01 7e 1234"))

    def test_start_without_a_readable_model_is_refused(self):
        cases = (("missing", None, [], [self.model_path, "$DEVKIT_BUILD_DIR/bin",
                                        "DEVKIT_BUILD_DIR=%s " % self.build_folder,
                                        "scripts/build.sh chip-model", "--without-chip-model"]),
                 ("unreadable", "{", [], ["cannot read the chip model " + self.model_path]),
                 ("both options", None, ["--chip-model", CHIP_MODEL, "--without-chip-model"],
                  ["not allowed with argument"]))
        for name, text, options, messages in cases:
            with self.subTest(case=name):
                if text is not None:
                    self.lay_model(text)
                result = subprocess.run([PYTHON, SIMULATOR, *options], stdin=subprocess.DEVNULL,
                                        capture_output=True, timeout=10,
                                        env=simulator_environment(build_folder=self.build_folder))
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                for message in messages:
                    self.assertIn(message, result.stderr.decode())

    def test_option_goes_on_with_every_chip_unknown(self):
        sim = Simulator("--without-chip-model", build_folder=self.build_folder)
        self.addCleanup(sim.stop)
        self.assertEqual(sim.request(255).payload[5:11], string_field("A") + bytes.fromhex("01 4114"))
        self.assertEqual(sim.request(2, b"\x00").status, 5)


class AudioModeTest(SimulatorTest):
    arguments = ("--current-mode", "2", "--chips", "0x4114,0x0031")

    def test_default_piezos_and_routes(self):
        piezos = self.sim.request(33).payload
        self.assertEqual(piezos[:2], b"\x00\x05")
        self.assertEqual(piezos[2:13], bytes.fromhex("00 00 01 ffffd8f0 0000ea60"))
        self.assertEqual(piezos[-11:], bytes.fromhex("01 00 14 ffffb1e0 0001d4c0"))
        self.assertEqual(self.sim.request(34).payload,
                         bytes.fromhex("0002" "00 00 0004 0001 0100 0200 0300" "01 00 0001 0001"))

    def test_set_commands_change_what_is_read(self):
        frame = self.sim.request(40, bytes.fromhex("0001 01 00 14 00000000 0000ea60"))
        self.assertEqual((frame.status, frame.payload), (0, b""))
        self.assertEqual(self.sim.request(33).payload[-11:], bytes.fromhex("01 00 14 00000000 0000ea60"))
        # The program pads each list to the longest with 00 00 pairs.
        frame = self.sim.request(130, bytes.fromhex("0001 01 01 0003 0000 0000 0000"))
        self.assertEqual((frame.status, frame.payload), (0, b"\x01"))
        self.assertEqual(self.sim.request(34).payload[-6:], bytes.fromhex("01 01 0001 0000"))
        self.assertEqual(self.sim.request(5).status, 0)
        self.assertEqual(self.sim.request(34).payload[-6:], bytes.fromhex("01 00 0001 0001"))

    def test_malformed_and_haptic_requests(self):
        for command, payload, status in ((33, b"\x00", 3), (40, bytes.fromhex("0001 00 00 14"), 3),
                                         (130, bytes.fromhex("0001 00 00 0002 0001"), 3),
                                         (40, bytes.fromhex("0001 02 00 14 00000000 0000ea60"), 3),
                                         (130, bytes.fromhex("0001 02 00 0001 0001"), 3),
                                         (34, b"\x00", 3), (2, b"\x00", 2), (32, feedback_key(0), 2)):
            with self.subTest(command=command, payload=payload.hex()):
                self.assertEqual(self.sim.request(command, payload).status, status)


def take_chip_model_option(argv):
    """Removes `--chip-model FILE` from argv (the rest is unittest's) and returns FILE."""
    if "--chip-model" not in argv:
        return CHIP_MODEL
    index = argv.index("--chip-model")
    path = argv[index + 1]
    del argv[index:index + 2]
    return path


if __name__ == "__main__":
    CHIP_MODEL = take_chip_model_option(sys.argv)
    unittest.main()
