"""VISA access for the HTOL monitor's bench power supply, run by the monitor's embedded interpreter.

Every method takes one string. pyvisa's own listing finds no raw socket instruments
(TCPIP0::host::port::SOCKET), so the instruments of the bench are also read from the user's file
$XDG_CONFIG_HOME/devkit-gui/visa-resources.conf (default ~/.config/...): one VISA resource name a
line, '#' starts a comment.
"""

import os

import pyvisa

CONFIG_FOLDER = "devkit-gui"
CONFIG_FILE = "visa-resources.conf"
TIMEOUT_MS = 3000


def configured_resources():
    base = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
    try:
        with open(os.path.join(base, CONFIG_FOLDER, CONFIG_FILE), encoding="utf-8") as config:
            lines = [line.split("#", 1)[0].strip() for line in config]
    except OSError:
        return []
    return [line for line in lines if line]


class OpenResource:
    """What openResource hands out: the session of one instrument, closed by name."""

    def __init__(self, session):
        self.session = session

    def close(self, name):
        self.session.close()


class pythonVisaClass:
    def __init__(self):
        self.manager = None
        self.resource = None

    def openSession(self, backend):
        self.manager = pyvisa.ResourceManager(backend)

    def getListResources(self, query):
        configured = configured_resources()
        listed = [name for name in self.manager.list_resources(query or "?*::INSTR") if name not in configured]
        # The monitor lists the tuple from its last item to its first.
        return tuple(reversed(configured + listed))

    def openResource(self, name):
        session = self.manager.open_resource(name, read_termination="\n", write_termination="\n",
                                             timeout=TIMEOUT_MS)
        self.resource = OpenResource(session)
        return self.resource

    def query(self, command):
        return self.resource.session.query(command)

    def write(self, command):
        self.resource.session.write(command)
