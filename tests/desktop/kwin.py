#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""What KWin on Wayland tells of its windows, and asks of them, over its D-Bus.

  kwin.py windows LOG      one line a window: UUID PID ACTIVE X Y W H CAPTION
                           (its client area, in logical pixels, its place
                           rounded to whole ones as KWin draws it), from a KWin
                           script whose print() lands in LOG, KWin's stderr
  kwin.py close LOG UUID   asks the window to close, as its close button does
"""

import sys
import tempfile
import time
import uuid

import dbus

LISTING = """
for (const w of workspace.windowList()) {
    const g = w.clientGeometry;
    // (KWin centres a dialog on its parent at half pixels, drawn at the next one.)
    print("%(mark)s", w.internalId, w.pid, w === workspace.activeWindow,
          Math.round(g.x), Math.round(g.y), g.width, g.height, w.caption);
}
print("%(mark)s end");
"""

CLOSING = """
for (const w of workspace.windowList()) {
    if (w.internalId.toString() === "%(window)s")
        w.closeWindow();
}
print("%(mark)s end");
"""


def run_script(source, log, window=""):
    """Runs a KWin script; returns the lines it printed, without their mark."""
    mark = "riflessi-" + uuid.uuid4().hex
    bus = dbus.SessionBus()
    scripting = dbus.Interface(bus.get_object("org.kde.KWin", "/Scripting"), "org.kde.kwin.Scripting")
    with tempfile.NamedTemporaryFile("w", suffix=".js") as script:
        script.write(source % {"mark": mark, "window": window})
        script.flush()
        number = scripting.loadScript(script.name, mark, signature="ss")
        try:
            path = "/Scripting/Script%d" % number
            dbus.Interface(bus.get_object("org.kde.KWin", path), "org.kde.kwin.Script").run()
            # Its prints reach the log with its run; "end" closes them.
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                with open(log, errors="replace") as f:
                    lines = [l.split(mark, 1)[1].strip() for l in f if mark in l]
                if lines and lines[-1] == "end":
                    return lines[:-1]
                time.sleep(0.05)
            raise SystemExit("kwin.py: the script's lines never reached %s" % log)
        finally:
            scripting.unloadScript(mark)


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "windows" and len(sys.argv) == 3:
        for line in run_script(LISTING, sys.argv[2]):
            print(line)
    elif command == "close" and len(sys.argv) == 4:
        run_script(CLOSING, sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
