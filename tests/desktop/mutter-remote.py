#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

"""Eyes and hands in a mutter session, for the clients of its own Wayland
display: a RemoteDesktop session of mutter's D-Bus API (keys by their
physical evdev codes through mutter's own keymap, the pointer at monitor
points) linked to a ScreenCast session of the monitor, whose frames come
over PipeWire (GStreamer's pipewiresrc). Runs as the session's user.

Reads one command a line from COMMANDS (a FIFO), answers each with one line
on ANSWERS ("ok ..." or "error ..."):
  shot FILE [X Y W H]   the latest frame (or that part of it) as a PNG
  key CODE...           press and release each evdev code in turn; a code
                        written +CODE stays pressed until the line ends
  move X Y              the pointer to monitor point X, Y
  click                 the left button pressed and released
Usage: mutter-remote.py COMMANDS ANSWERS
"""

import os
import struct
import sys
import threading
import time
import zlib

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gio, GLib, Gst  # noqa: E402

BTN_LEFT = 0x110


def png(path, width, height, rgb):
    rows = b"".join(b"\0" + rgb[y * width * 3 : (y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 1)))
        f.write(chunk(b"IEND", b""))


class Remote:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.node = None
        self.frame = None  # (width, height, bytes), the latest
        self.lock = threading.Lock()

    def call(self, path, interface, method, args=None, reply=None):
        return self.bus.call_sync(
            "org.gnome.Mutter." + interface.split(".")[0],
            path,
            "org.gnome.Mutter." + interface,
            method,
            args,
            GLib.VariantType(reply) if reply else None,
            Gio.DBusCallFlags.NONE,
            5000,
            None,
        )

    def start(self):
        (self.rd,) = self.call("/org/gnome/Mutter/RemoteDesktop", "RemoteDesktop", "CreateSession", None, "(o)")
        session_id = self.bus.call_sync(
            "org.gnome.Mutter.RemoteDesktop",
            self.rd,
            "org.freedesktop.DBus.Properties",
            "Get",
            GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")),
            GLib.VariantType("(v)"),
            Gio.DBusCallFlags.NONE,
            5000,
            None,
        )[0]
        (sc,) = self.call(
            "/org/gnome/Mutter/ScreenCast",
            "ScreenCast",
            "CreateSession",
            GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
            "(o)",
        )
        # The monitor mutter made (its only one), the pointer not drawn.
        (self.stream,) = self.call(
            sc,
            "ScreenCast.Session",
            "RecordMonitor",
            GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})),
            "(o)",
        )
        loop = GLib.MainLoop()

        def added(_bus, _sender, _path, _iface, _signal, params):
            self.node = params[0]
            loop.quit()

        self.bus.signal_subscribe(
            "org.gnome.Mutter.ScreenCast",
            "org.gnome.Mutter.ScreenCast.Stream",
            "PipeWireStreamAdded",
            self.stream,
            None,
            Gio.DBusSignalFlags.NONE,
            added,
        )
        self.call(self.rd, "RemoteDesktop.Session", "Start")
        GLib.timeout_add_seconds(20, loop.quit)
        loop.run()
        if self.node is None:
            raise SystemExit("mutter-remote: no PipeWire stream from mutter's ScreenCast")
        # The session's first key event is lost (seen: 10 keys counted 9), and
        # a click without a motion before it missed: one of each first, while
        # no window is there to get them.
        self.keycode(42, True)
        self.keycode(42, False)
        self.move(0, 0)
        time.sleep(0.2)
        Gst.init(None)
        threading.Thread(target=GLib.MainLoop().run, daemon=True).start()
        self.pipeline = Gst.parse_launch(
            f"pipewiresrc path={self.node} always-copy=true ! videoconvert ! video/x-raw,format=RGB "
            "! appsink name=sink emit-signals=true max-buffers=1 drop=true sync=false"
        )
        self.pipeline.get_by_name("sink").connect("new-sample", self.sample)
        bus = self.pipeline.get_bus()
        bus.add_signal_watch()
        bus.connect("message::error", lambda _bus, m: print(f"mutter-remote: {m.parse_error()[0].message}", file=sys.stderr, flush=True))
        bus.connect("message::warning", lambda _bus, m: print(f"mutter-remote: {m.parse_warning()[0].message}", file=sys.stderr, flush=True))
        self.pipeline.set_state(Gst.State.PLAYING)
        # Ready once a frame came: a stream that sends none (as one made
        # before wireplumber ran) ends this at once, with a word why.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            with self.lock:
                if self.frame is not None:
                    return
            time.sleep(0.05)
        _, state, _ = self.pipeline.get_state(0)
        print(f"mutter-remote: no frame from mutter's stream (node {self.node}) in 10 s, the pipeline {state.value_nick}",
              file=sys.stderr, flush=True)
        os._exit(3)

    def sample(self, sink):
        sample = sink.emit("pull-sample")
        caps = sample.get_caps().get_structure(0)
        width, height = caps.get_value("width"), caps.get_value("height")
        buffer = sample.get_buffer()
        ok, info = buffer.map(Gst.MapFlags.READ)
        if ok:
            data = bytes(info.data)
            buffer.unmap(info)
            # Rows may be padded: keep width * 3 bytes of each.
            stride = len(data) // height
            if stride != width * 3:
                data = b"".join(data[y * stride : y * stride + width * 3] for y in range(height))
            with self.lock:
                self.frame = (width, height, data)
        return Gst.FlowReturn.OK

    def shot(self, path, x=0, y=0, w=0, h=0):
        with self.lock:
            frame = self.frame
        if frame is None:
            return "error no frame yet"
        width, height, data = frame
        if not w:
            x, y, w, h = 0, 0, width, height
        if x < 0 or y < 0 or x + w > width or y + h > height:
            return f"error {w}x{h}+{x}+{y} is outside the {width}x{height} frame"
        rgb = b"".join(data[(y + r) * width * 3 + x * 3 : (y + r) * width * 3 + (x + w) * 3] for r in range(h))
        png(path, w, h, rgb)
        return f"ok {width}x{height}"

    def keycode(self, code, pressed):
        self.call(self.rd, "RemoteDesktop.Session", "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, pressed)))

    def keys(self, codes):
        held = []
        for code in codes:
            if code.startswith("+"):
                held.append(int(code[1:]))
                self.keycode(held[-1], True)
            else:
                self.keycode(int(code), True)
                self.keycode(int(code), False)
            time.sleep(0.005)
        for code in reversed(held):
            self.keycode(code, False)
        return "ok"

    def move(self, x, y):
        self.call(
            self.rd,
            "RemoteDesktop.Session",
            "NotifyPointerMotionAbsolute",
            GLib.Variant("(sdd)", (self.stream, float(x), float(y))),
        )
        return "ok"

    def click(self):
        for pressed in (True, False):
            self.call(self.rd, "RemoteDesktop.Session", "NotifyPointerButton", GLib.Variant("(ib)", (BTN_LEFT, pressed)))
            time.sleep(0.03)
        return "ok"


def main():
    commands, answers = sys.argv[1], sys.argv[2]
    remote = Remote()
    remote.start()
    with open(answers, "w", buffering=1) as out:
        out.write(f"ok ready, stream node {remote.node}\n")
        while True:
            with open(commands) as source:
                for line in source:
                    words = line.split()
                    if not words:
                        continue
                    try:
                        if words[0] == "shot":
                            answer = remote.shot(words[1], *map(int, words[2:6]))
                        elif words[0] == "key":
                            answer = remote.keys(words[1:])
                        elif words[0] == "move":
                            answer = remote.move(*map(float, words[1:3]))
                        elif words[0] == "click":
                            answer = remote.click()
                        else:
                            answer = f"error no command {words[0]}"
                    except (GLib.Error, ValueError, TypeError, IndexError) as e:
                        answer = f"error {e}"
                    out.write(answer.replace("\n", " ") + "\n")


if __name__ == "__main__":
    main()
