#!/usr/bin/python3
"""Self-check of the board simulator: drives it as the program would, over its pty."""

import errno
import json
import os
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

SIMULATOR = os.path.join(HERE, "board_simulator.py")
PYTHON = "/usr/bin/python3"
ANNOUNCEMENT_FOLDER_VARIABLE = "DEVKIT_SIMULATED_PORTS"
IO_TIMEOUT = 3.0
QUIET_PERIOD = 0.3


def string_field(text):
    data = text.encode()
    return len(data).to_bytes(2, "big") + data


class Simulator:
    """One simulator process, its control pipes and the program's side of its pty."""

    def __init__(self, *arguments, announce_to=None):
        # Announces only where a test asks, whatever the caller's environment says.
        environment = {key: value for key, value in os.environ.items()
                       if key != ANNOUNCEMENT_FOLDER_VARIABLE}
        if announce_to is not None:
            environment[ANNOUNCEMENT_FOLDER_VARIABLE] = announce_to
        self.process = subprocess.Popen([PYTHON, SIMULATOR, *arguments], env=environment,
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
                         r'^\{"event":"ready","pty":"/dev/pts/\d+","port_name":null\}$')
        self.assertTrue(os.isatty(self.sim.port))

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
        self.sim.send(8, 0x00, 21)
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


if __name__ == "__main__":
    unittest.main()
