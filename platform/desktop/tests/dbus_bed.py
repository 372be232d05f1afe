#!/usr/bin/python3
"""A private desktop for one test program: a session bus with a notification daemon and a
system bus with logind, both answered by python-dbusmock, which logs every method call.

Usage: dbus_bed.py FOLDER
Prints "session=ADDRESS" and "system=ADDRESS" and then "ready" on standard output; the calls
are logged into FOLDER/notifications.log and FOLDER/logind.log. Everything it started ends
when its standard input closes.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import dbusmock


BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <keep_umask/>
  <listen>unix:dir={folder}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def start_bus(kind, folder):
    """Starts a bus of the kind ("session" or "system") whose socket lies in the folder (below
    TMPDIR, not in /tmp as the buses of dbusmock's own start do)."""
    config = os.path.join(folder, kind + "-bus.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write(BUS_CONFIG.format(kind=kind, folder=folder))
    pid, address = dbusmock.DBusTestCase.start_dbus(conf=config)
    os.environ["DBUS_" + kind.upper() + "_BUS_ADDRESS"] = address
    setattr(dbusmock.DBusTestCase, kind + "_bus_pid", pid)


def main():
    folder = sys.argv[1]
    # A short folder of its own: a socket's path must stay below the system's 108 bytes.
    buses = tempfile.mkdtemp(prefix="bus-")
    start_bus("session", buses)
    start_bus("system", buses)
    daemons = (
        ("notification_daemon", "--session", "notifications.log",
         "org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
        ("logind", "--system", "logind.log", "org.freedesktop.login1",
         "/org/freedesktop/login1"),
    )
    # Both start at once; then each is waited for.
    servers = [subprocess.Popen(
        [sys.executable, "-m", "dbusmock", "--template", template, bus, "-l",
         os.path.join(folder, log)], stdout=subprocess.DEVNULL)
        for template, bus, log, _, _ in daemons]
    for _, bus, _, name, path in daemons:
        dbusmock.DBusTestCase.wait_for_bus_object(name, path, system_bus=bus == "--system",
                                                  timeout=100)
    print("session=" + os.environ["DBUS_SESSION_BUS_ADDRESS"])
    print("system=" + os.environ["DBUS_SYSTEM_BUS_ADDRESS"])
    print("ready", flush=True)
    try:
        sys.stdin.read()
    finally:
        for server in servers:
            server.terminate()
            server.wait()
        # The buses are this process's children: ended and reaped here (dbusmock's own stop
        # polls for seconds).
        for kind in ("session", "system"):
            pid = getattr(dbusmock.DBusTestCase, kind + "_bus_pid")
            if pid:
                os.kill(pid, signal.SIGTERM)
                try:
                    os.waitpid(pid, 0)
                except ChildProcessError:
                    pass
                setattr(dbusmock.DBusTestCase, kind + "_bus_pid", None)
        dbusmock.DBusTestCase.tearDownClass()
        shutil.rmtree(buses, ignore_errors=True)


if __name__ == "__main__":
    main()
