#!/usr/bin/python3
"""Finds a top-level X11 window by its title and asks it to close, as a window manager would.

  x11_window.py wait TITLE SECONDS   prints the window id (hex) once a mapped window has TITLE
  x11_window.py close ID             sends WM_DELETE_WINDOW to the window
  x11_window.py wm-name ID           prints the window's WM_NAME property (the ICCCM title)

Exit status 0 on success, 1 when no such window shows up in time, 2 on bad use.
Needs python3-xlib and $DISPLAY.
"""

import sys
import time

from Xlib import X, Xatom, display, error, protocol

POLL_SECONDS = 0.1


def window_title(connection, window):
    utf8 = connection.intern_atom("UTF8_STRING")
    net_name = window.get_full_property(connection.intern_atom("_NET_WM_NAME"), utf8)
    if net_name is not None:
        return net_name.value.decode("utf-8", "replace")
    name = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
    if name is not None:
        value = name.value
        return value.decode("latin-1") if isinstance(value, bytes) else str(value)
    return None


def find_mapped_window(connection, title):
    for window in connection.screen().root.query_tree().children:
        try:
            if (window.get_attributes().map_state == X.IsViewable
                    and window_title(connection, window) == title):
                return window
        except error.BadWindow:
            continue  # closed while we looked
    return None


def wait_for_window(title, seconds):
    connection = display.Display()
    deadline = time.monotonic() + seconds
    while True:
        window = find_mapped_window(connection, title)
        if window is not None:
            print(hex(window.id))
            return 0
        if time.monotonic() >= deadline:
            print("no window titled %r within %s s" % (title, seconds), file=sys.stderr)
            return 1
        time.sleep(POLL_SECONDS)


def close_window(window_id):
    connection = display.Display()
    window = connection.create_resource_object("window", window_id)
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    message = protocol.event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    # A round trip, not just a flush: a flush only hands the message to the socket, and a busy
    # server that notices this client gone before reading it drops it. The server answers the
    # round trip only after it has handled every request before it, the message included.
    connection.sync()
    return 0


def print_wm_name(window_id):
    connection = display.Display()
    window = connection.create_resource_object("window", window_id)
    name = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
    if name is None:
        print("the window has no WM_NAME", file=sys.stderr)
        return 1
    value = name.value
    print(value.decode("latin-1") if isinstance(value, bytes) else str(value))
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "wait":
        return wait_for_window(argv[2], float(argv[3]))
    if len(argv) == 3 and argv[1] == "close":
        return close_window(int(argv[2], 0))
    if len(argv) == 3 and argv[1] == "wm-name":
        return print_wm_name(int(argv[2], 0))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
