"""The board's ports as the program finds them: one announcement file per port.

A pseudo-terminal shows up neither in Qt's port list nor in the kernel's USB tree, so the
simulator announces each of its ports in a folder (normally the one named by the environment
variable DEVKIT_SIMULATED_PORTS): a file named after the port, holding the device path on its
first line and the bus-reported description lines after it. Files appear whole (written aside,
then linked or renamed into place), so a reader never sees half an announcement.
"""

import os
import re

AUTOMATIC_NAME_PREFIX = "ttySIM"
_NAME_PATTERN = re.compile(r"^[A-Za-z0-9_-]+$")


class AnnouncementError(Exception):
    pass


def check_port_name(name):
    if not _NAME_PATTERN.match(name):
        raise AnnouncementError("port name %r: letters, digits, '_' and '-' only" % name)
    return name


def check_description(text):
    if not text.strip() or "\n" in text or "\r" in text:
        raise AnnouncementError("description %r: one non-empty line expected" % text)
    return text


class PortAnnouncer:
    """Announces ports of one device path; without a folder it announces nothing."""

    def __init__(self, folder, device_path):
        self._folder = folder
        self._device_path = device_path
        self._announced = []
        if folder is not None:
            os.makedirs(folder, exist_ok=True)

    def announce(self, descriptions, name=None):
        """Announces a port (the first free ttySIM<N> unless named); returns its name."""
        if self._folder is None:
            return None
        content = "\n".join([self._device_path] + list(descriptions)) + "\n"
        draft = os.path.join(self._folder, ".draft-%d" % os.getpid())
        with open(draft, "w", encoding="utf-8") as file:
            file.write(content)
        try:
            if name is None:
                name = self._claim_free_name(draft)
            else:
                os.replace(draft, self._path(name))
        finally:
            if os.path.exists(draft):
                os.unlink(draft)
        self._announced.append(name)
        return name

    def withdraw(self, name):
        if name in self._announced:
            self._announced.remove(name)
            try:
                os.unlink(self._path(name))
            except OSError:
                pass  # best effort: the folder may be gone already

    def withdraw_all(self):
        for name in list(self._announced):
            self.withdraw(name)

    def _path(self, name):
        return os.path.join(self._folder, name)

    def _claim_free_name(self, draft):
        # A hard link fails when the name is taken, so two simulators starting together never
        # claim the same port.
        number = 0
        while True:
            name = "%s%d" % (AUTOMATIC_NAME_PREFIX, number)
            try:
                os.link(draft, self._path(name))
                return name
            except FileExistsError:
                number += 1
