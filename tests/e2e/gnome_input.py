# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A pointer and a keyboard for GNOME Shell's headless session, from one remote-desktop session of
Mutter's (org.gnome.Mutter.RemoteDesktop) that lasts as long as the test environment: a seat with
a keyboard, as a real one has, so that the focused window has the keyboard focus. Mutter takes
the session's events only from the client that made it, so the end-to-end driver asks this one,
under the name org.doduvar.TestInput on the session bus:

    MoveTo(i x, i y)      the pointer to x, y of the screen
    Click(i times)        left clicks where the pointer is, 120 ms apart
    Press(as keys)        key names ("Return", "ctrl+a") or "text:TEXT" (printable ASCII), in turn

    /usr/bin/python3 gnome_input.py     (prints "ready" once its name is owned)

The session's pointer moves relative to where it is, and exactly (no acceleration): a point is
reached from the bottom-left corner, going down first, away from the top-left hot corner. A new
session's first key is lost: a Shift goes first.
"""
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.doduvar.TestInput"
REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
SESSION = REMOTE_DESKTOP + ".Session"
BUTTON_LEFT = 0x110  # BTN_LEFT of linux/input-event-codes.h
KEYSYMS = {"Return": 0xFF0D, "Tab": 0xFF09, "BackSpace": 0xFF08, "Delete": 0xFFFF,
           "Escape": 0xFF1B, "Up": 0xFF52, "Down": 0xFF54, "Home": 0xFF50, "End": 0xFF57,
           "space": 0x20, "ctrl": 0xFFE3, "shift": 0xFFE1, "alt": 0xFFE9}


def keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1 and " " <= name <= "~":
        return ord(name)  # Latin-1 keysyms are the characters' own codes
    raise dbus.exceptions.DBusException("no key %r" % name, name=NAME + ".NoKey")


class Input(dbus.service.Object):
    def __init__(self, bus):
        desktop = bus.get_object(REMOTE_DESKTOP, "/org/gnome/Mutter/RemoteDesktop")
        self.session = bus.get_object(REMOTE_DESKTOP,
                                      desktop.CreateSession(dbus_interface=REMOTE_DESKTOP))
        self.session.Start(dbus_interface=SESSION)
        shell = bus.get_object("org.gnome.Shell", "/org/gnome/Shell")
        ok, height = shell.Eval("global.stage.height", dbus_interface="org.gnome.Shell")
        if not ok:
            sys.exit("GNOME Shell does not tell its screen's height")
        self.height = int(height)
        self.tap(KEYSYMS["shift"])
        self.name = dbus.service.BusName(NAME, bus, do_not_queue=True)
        super().__init__(self.name, "/")

    def key(self, sym, pressed):
        self.session.NotifyKeyboardKeysym(dbus.UInt32(sym), pressed, dbus_interface=SESSION)

    def tap(self, *syms):
        for sym in syms:
            self.key(sym, True)
        for sym in reversed(syms):
            self.key(sym, False)
        time.sleep(0.03)

    def motion(self, dx, dy):
        self.session.NotifyPointerMotionRelative(dbus.Double(dx), dbus.Double(dy),
                                                 dbus_interface=SESSION)

    @dbus.service.method(NAME, in_signature="ii")
    def MoveTo(self, x, y):
        self.motion(0, 100000)
        self.motion(-100000, 0)
        self.motion(x, y - (self.height - 1))
        time.sleep(0.05)

    @dbus.service.method(NAME, in_signature="i")
    def Click(self, times):
        for i in range(times):
            if i:
                time.sleep(0.12)
            for pressed in (True, False):
                self.session.NotifyPointerButton(dbus.Int32(BUTTON_LEFT), pressed,
                                                 dbus_interface=SESSION)
                time.sleep(0.03)

    @dbus.service.method(NAME, in_signature="as")
    def Press(self, keys):
        for key in keys:
            if key.startswith("text:"):
                for ch in key[len("text:"):]:
                    self.tap(keysym(ch))
            else:
                # Modifiers first: "ctrl+a". A lone "+" is the key itself.
                parts = key.split("+") if len(key) > 1 else [key]
                self.tap(*(keysym(part) for part in parts))


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    bus.add_signal_receiver(loop.quit, signal_name="Disconnected",
                            path="/org/freedesktop/DBus/Local",
                            dbus_interface="org.freedesktop.DBus.Local")
    held = Input(bus)  # noqa: F841 (it serves while the loop runs)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
