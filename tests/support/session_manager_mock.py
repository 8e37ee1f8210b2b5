# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The session manager of a desktop, mocked with python3-dbusmock on the session bus: under the
names, object paths and interfaces that desktop's own serves, with its methods and properties.
Every method call is logged to LOG as dbusmock logs them ("TIME METHOD ARGUMENTS").

    /usr/bin/python3 session_manager_mock.py [--bare] DESKTOP LOG

--bare: the objects have no methods, for a test that adds its own (org.freedesktop.DBus.Mock).
Once every name is owned it prints "SERVICE PATH INTERFACE" for each object, the main one first.

GNOME's (and MATE's) IsInhibited answers from the InhibitedActions property: a test makes an
application hold the session open by setting it (Properties.Set, the mock's own way) to 1.
"""
import ctypes
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
import dbusmock.mockobject

# A method: (name, in-signature, out-signature, Python body).
_IS_INHIBITED = ("IsInhibited", "u", "b",
                 "ret = bool(self.props[self.interface]['InhibitedActions'] & args[0])")
_GNOME_PROPERTIES = {"SessionName": dbus.String("gnome"), "SessionIsActive": dbus.Boolean(True),
                     "InhibitedActions": dbus.UInt32(0)}

# gnome-session 43 (the part of its interface that GNOME Shell and applications call).
GNOME = ("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
         [("Logout", "u", "", ""), ("Shutdown", "", "", ""), ("Reboot", "", "", ""),
          ("CanShutdown", "", "b", "ret = True"), _IS_INHIBITED,
          ("IsSessionRunning", "", "b", "ret = True"), ("Setenv", "ss", "", "")],
         _GNOME_PROPERTIES)
# mate-session 1.11 on, under GNOME's name: no Reboot, its RequestReboot instead.
MATE = ("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
        [("Logout", "u", "", ""), ("Shutdown", "", "", ""), ("RequestShutdown", "", "", ""),
         ("RequestReboot", "", "", ""), ("CanShutdown", "", "b", "ret = True"), _IS_INHIBITED],
        _GNOME_PROPERTIES)
MATE_BEFORE_1_11 = ("org.mate.SessionManager", "/org/mate/SessionManager",
                    "org.mate.SessionManager", MATE[3], _GNOME_PROPERTIES)
# Plasma's plasma-shutdown (5.25 on).
PLASMA_SHUTDOWN = ("org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown",
                   [("logout", "", "", ""), ("logoutAndShutdown", "", "", ""),
                    ("logoutAndReboot", "", "", "")], {})
# Plasma 5's ksmserver: logout(confirm, type, mode).
KSMSERVER = ("org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface",
             [("logout", "iii", "", ""), ("canShutdown", "", "b", "ret = True"),
              ("isShuttingDown", "", "b", "ret = False"),
              ("currentSession", "", "s", "ret = ''"), ("sessionList", "", "as", "ret = []")],
             {})
# xfce4-session: Logout(show_dialog, allow_save), Shutdown(allow_save), Restart(allow_save).
XFCE = ("org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
        [("Logout", "bb", "", ""), ("Shutdown", "b", "", ""), ("Restart", "b", "", ""),
         ("CanShutdown", "", "b", "ret = True")], {})
LXQT = ("org.lxqt.session", "/LXQtSession", "org.lxqt.session",
        [("logout", "", "", ""), ("powerOff", "", "", ""), ("reboot", "", "", "")], {})

DESKTOPS = {
    "GNOME": [GNOME],
    "MATE": [MATE],
    "MATE before 1.11": [MATE_BEFORE_1_11],
    # A Plasma 5.27 session runs both.
    "Plasma 5.27": [PLASMA_SHUTDOWN, KSMSERVER],
    "Plasma 6": [PLASMA_SHUTDOWN],
    "Plasma 5": [KSMSERVER],
    "Xfce": [XFCE],
    "LXQt": [LXQT],
}


def main(argv):
    bare = "--bare" in argv
    argv = [a for a in argv if a != "--bare"]
    if len(argv) != 3 or argv[1] not in DESKTOPS:
        sys.exit("usage: session_manager_mock.py [--bare] DESKTOP LOG; DESKTOP one of: "
                 + ", ".join(DESKTOPS))
    desktop, log = argv[1], argv[2]

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    running = {True}
    bus.add_signal_receiver(running.pop, signal_name="Disconnected",
                            path="/org/freedesktop/DBus/Local",
                            dbus_interface="org.freedesktop.DBus.Local")
    first = None
    made = []
    owned = []  # the names, kept while the mock runs
    for service, path, interface, methods, properties in DESKTOPS[desktop]:
        name = dbus.service.BusName(service, bus, do_not_queue=True)
        owned.append(name)
        mock = dbusmock.mockobject.DBusMockObject(name, path, interface,
                                                  dbus.Dictionary(properties, signature="sv"),
                                                  log if first is None else None)
        if first is None:
            first = mock
        else:  # one log for every object, as dbusmock's AddObject does
            mock.logfile = first.logfile
            mock.is_logfile_owner = False
        if not bare:
            mock.AddMethods(interface, methods)
        dbusmock.mockobject.objects[path] = mock
        made.append((service, path, interface))
    for service, path, interface in made:
        print(service, path, interface, flush=True)

    glib = ctypes.cdll.LoadLibrary("libglib-2.0.so.0")
    while running:
        glib.g_main_context_iteration(None, True)


if __name__ == "__main__":
    main(sys.argv)
