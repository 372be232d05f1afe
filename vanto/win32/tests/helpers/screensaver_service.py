#!/usr/bin/python3
"""A screen saver on the session bus for the standby tests.

Owns org.freedesktop.ScreenSaver, answers Inhibit with a cookie of its own and records every
Inhibit and UnInhibit, with the caller's unique bus name, one line each in FOLDER/calls.txt.
When the name is owned it writes the bus address and its process id to FOLDER/ready. Ends on
SIGTERM or after a minute.
"""

import os
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

COOKIE = 4711


class ScreenSaver(dbus.service.Object):
    def __init__(self, connection, log):
        super().__init__(connection, "/org/freedesktop/ScreenSaver")
        self.log = log

    def record(self, line):
        with open(self.log, "a") as out:
            out.write(line + "\n")

    @dbus.service.method("org.freedesktop.ScreenSaver", in_signature="ss",
                         out_signature="u", sender_keyword="sender")
    def Inhibit(self, application, reason, sender=None):
        self.record(f"Inhibit {application}|{reason} {sender}")
        return dbus.UInt32(COOKIE)

    @dbus.service.method("org.freedesktop.ScreenSaver", in_signature="u",
                         sender_keyword="sender")
    def UnInhibit(self, cookie, sender=None):
        self.record(f"UnInhibit {int(cookie)} {sender}")


def main():
    folder = sys.argv[1]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName("org.freedesktop.ScreenSaver", bus)
    service = ScreenSaver(bus, os.path.join(folder, "calls.txt"))
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, loop.quit)
    GLib.timeout_add_seconds(60, loop.quit)
    ready = os.path.join(folder, "ready")
    with open(ready + ".tmp", "w") as out:
        out.write(os.environ["DBUS_SESSION_BUS_ADDRESS"] + "\n" + str(os.getpid()) + "\n")
    os.rename(ready + ".tmp", ready)
    loop.run()
    del name, service


if __name__ == "__main__":
    main()
