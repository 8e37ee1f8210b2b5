# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the program on Wayland: its controls through the accessibility bus (AT-SPI), where no
# tool can send it input events (sway); on GNOME Shell with a real pointer and keys, from Mutter's
# remote desktop (gnome_input.py); its tray item through the item's own D-Bus methods.
#
#   click X Y [TITLE]        the control at X, Y of the window TITLE ("Doduvar": the main window)
#                            does its action (Press, or Toggle); fails if there is none there
#   click-times N X Y        the same N times, 120 ms apart
#   window TITLE             prints "WIDTH HEIGHT" of the program's showing window TITLE
#   windows                  prints the titles of the program's showing windows, one a line
#   press TITLE BUTTON       presses the button BUTTON of the window TITLE (a message box)
#   type TITLE TEXT          puts TEXT into the focused text field of the window TITLE
#   gnome-click X Y [N]      a real left click (N of them, 120 ms apart) at X, Y of the main
#                            window; fails if no control lies there
#   gnome-keys KEY...        real key presses into the focused window: a key name (Return, Tab,
#                            BackSpace, ctrl+a ...) or "text:TEXT" (printable ASCII), in turn
#   gnome-focused            prints the title of the window with the keyboard focus
#   tray-item                prints "SERVICE PATH" of the program's registered tray item
#   activate                 calls the tray item's Activate, as a host does on a left click
#   context-menu             calls its ContextMenu, as a host does that draws no menu itself
#   menu                     prints the visible items of the exported menu, one a line
#   menu-click LABEL         sends the menu item LABEL the Event "clicked", as a host does
#   gnome-views              GNOME Shell's shown windows of the program (as e2e_views prints them)
#   gnome-stacking           its windows bottom to top, "ID PARENT TITLE" (PARENT: "-" for none)
#   gnome-screenshot X Y W H FILE   a picture of that part of GNOME Shell's screen
#   kwin-views               KWin: "ID SHELL BORDER X Y WIDTH HEIGHT TITLE" of the program's
#                            shown windows, one a line (as e2e_views prints them)
#   kwin-minimised           KWin: the titles of the program's minimised windows, one a line
#   kwin-minimise TITLE      KWin minimises the program's window TITLE, as its button does
#   kwin-release-focus       KWin: no window has the focus, as when the desktop is clicked
#   kwin-app-id              KWin: the application id of the shown main window
#   kwin-screenshot X Y WIDTH HEIGHT FILE   KWin: a picture of that part of the screen, as PNG
#
# Exit status 1 with a message when what is asked for is not there.
import json
import sys
import time
import warnings

import dbus
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Debian 12's AT-SPI marks the interface getters deprecated; they are what it offers.
warnings.filterwarnings("ignore", category=DeprecationWarning)

APPLICATION = "Doduvar"
MAIN_WINDOW = "Doduvar"


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == APPLICATION:
            return app
    fail("the program is not on the accessibility bus")


def showing(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def title_matches(name, title):
    # Qt may add the application's name to a window's title.
    return name == title or name.startswith(title + " — ")


def windows():
    app = application()
    found = []
    for i in range(app.get_child_count()):
        window = app.get_child_at_index(i)
        if window is not None and showing(window):
            found.append(window)
    return found


def window(title):
    for candidate in windows():
        if title_matches(candidate.get_name(), title):
            extents = candidate.get_extents(Atspi.CoordType.WINDOW)
            # The main window is the one of its size; the instructions window shares its title.
            if title == MAIN_WINDOW and (extents.width, extents.height) != (400, 254):
                continue
            return candidate
    fail("no showing window titled %s" % title)


def actions(accessible):
    count = Atspi.Action.get_n_actions(accessible) if accessible.get_action_iface() else 0
    return [Atspi.Action.get_action_name(accessible, i) for i in range(count)]


def do_action(accessible):
    names = actions(accessible)
    for wanted in ("Press", "Toggle"):
        if wanted in names:
            accessible.do_action(names.index(wanted))
            return
    fail("%s '%s' has no action" % (accessible.get_role_name(), accessible.get_name()))


def contains(accessible, x, y):
    e = accessible.get_extents(Atspi.CoordType.WINDOW)
    return e.x <= x < e.x + e.width and e.y <= y < e.y + e.height


def control_at(parent, x, y):
    """The last-drawn (topmost) showing descendant with an action at x, y."""
    best = None
    for i in range(parent.get_child_count()):
        child = parent.get_child_at_index(i)
        if child is None or not showing(child) or not contains(child, x, y):
            continue
        inner = control_at(child, x, y)
        if inner is not None:
            best = inner
        elif actions(child):
            best = child
    return best


def descendants(parent):
    for i in range(parent.get_child_count()):
        child = parent.get_child_at_index(i)
        if child is not None:
            yield child
            yield from descendants(child)


def click(x, y, title=MAIN_WINDOW):
    control = control_at(window(title), int(x), int(y))
    if control is None:
        fail("no control at %s, %s of %s" % (x, y, title))
    do_action(control)


def button_text(name):
    # "打开(&O)" or "打开(O)" is the button "打开".
    name = name.replace("&", "")
    if name.endswith(")") and "(" in name:
        name = name[: name.rindex("(")]
    return name


def press(title, button):
    for accessible in descendants(window(title)):
        if accessible.get_role_name() == "push button" and (
                button_text(accessible.get_name()) == button):
            do_action(accessible)
            return
    fail("no button %s in %s" % (button, title))


def type_text(title, text):
    for accessible in descendants(window(title)):
        state = accessible.get_state_set()
        if state.contains(Atspi.StateType.FOCUSED) and accessible.get_editable_text_iface():
            Atspi.EditableText.set_text_contents(accessible, text)
            return
    fail("no focused text field in %s" % title)


# ---- The tray item ---------------------------------------------------------------------------

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
DBUSMENU = "com.canonical.dbusmenu"


def bus():
    return dbus.SessionBus()


def item_address(item):
    """The bus name and path of a registered item: "NAME/PATH" or just "NAME" as the KDE watcher
    lists them, "NAME@/PATH" as GNOME's AppIndicator extension does."""
    if "@/" in item:
        service, _, path = item.partition("@")
        return service, path
    service, _, path = item.partition("/")
    return service, "/" + path if path else "/StatusNotifierItem"


def tray_item():
    try:
        watcher = bus().get_object(WATCHER, "/StatusNotifierWatcher")
        items = watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                            dbus_interface=dbus.PROPERTIES_IFACE)
    except dbus.DBusException as error:
        fail("no StatusNotifierItem watcher: %s" % error.get_dbus_message())
    for item in items:
        service, path = item_address(str(item))
        if not service:  # registered by path: the sender is the service
            continue
        try:
            proxy = bus().get_object(service, path)
            if proxy.Get(ITEM, "Title", dbus_interface=dbus.PROPERTIES_IFACE) == APPLICATION:
                return service, path
        except dbus.DBusException:
            continue
    fail("the program's tray item is not registered")


def item_proxy():
    service, path = tray_item()
    return bus().get_object(service, path)


def menu_proxy():
    service, path = tray_item()
    menu_path = bus().get_object(service, path).Get(ITEM, "Menu",
                                                    dbus_interface=dbus.PROPERTIES_IFACE)
    return bus().get_object(service, menu_path)


def menu_items():
    menu = menu_proxy()
    _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=DBUSMENU)
    items = []
    for child in layout[2]:
        item_id, properties = child[0], child[1]
        if not bool(properties.get("visible", True)):
            continue
        if properties.get("type") == "separator":
            items.append((item_id, "—"))
        else:
            items.append((item_id, str(properties.get("label", "")).replace("_", "")))
    return menu, items


def menu_click(label):
    menu, items = menu_items()
    for item_id, text in items:
        if text == label:
            menu.Event(dbus.Int32(item_id), "clicked", dbus.Int32(0, variant_level=1),
                       dbus.UInt32(0), dbus_interface=DBUSMENU)
            return
    fail("no visible menu item %s (the menu shows %s)" % (label, [t for _, t in items]))


# ---- KWin on Wayland: scripts loaded over D-Bus ---------------------------------------------

KWIN_CLIENTS = """workspace.clientList().filter(function (w) {
    return ['org.doduvar.Doduvar', 'Doduvar'].indexOf(String(w.resourceClass)) >= 0; })"""
REPORT_SERVICE = "org.doduvar.TestDriver"


def kwin_script(body):
    """Runs the KWin script BODY, in which report(TEXT) hands TEXT back; returns TEXT."""
    import dbus.mainloop.glib
    import dbus.service
    from gi.repository import GLib

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    session = dbus.SessionBus()
    name = dbus.service.BusName(REPORT_SERVICE, session)  # noqa: F841 (held while it runs)
    loop = GLib.MainLoop()
    answer = []

    class Report(dbus.service.Object):
        @dbus.service.method(REPORT_SERVICE, in_signature="s")
        def Report(self, text):
            answer.append(str(text))
            loop.quit()

    Report(session, "/")
    script = ("function report(text) { callDBus('%s', '/', '%s', 'Report', String(text)); }\n"
              % (REPORT_SERVICE, REPORT_SERVICE)) + body
    import tempfile
    with tempfile.NamedTemporaryFile("w", suffix=".js") as file:
        file.write(script)
        file.flush()
        plugin = "doduvar-test-%d" % time.monotonic_ns()
        # Not introspected: loadScript has two overloads.
        scripting = session.get_object("org.kde.KWin", "/Scripting", introspect=False)
        number = scripting.loadScript(file.name, plugin, dbus_interface="org.kde.kwin.Scripting")
        try:
            session.get_object("org.kde.KWin", "/%d" % number).run(
                dbus_interface="org.kde.kwin.Script")
            GLib.timeout_add(5000, loop.quit)
            loop.run()
        finally:
            scripting.unloadScript(plugin, dbus_interface="org.kde.kwin.Scripting")
    if not answer:
        fail("the KWin script reported nothing")
    return answer[0]


def kwin_views():
    return kwin_script("report(" + KWIN_CLIENTS + """
    .filter(function (w) { return !w.minimized; })
    .map(function (w) {
        // A frame of KWin's own lies around the client's buffer.
        var framed = w.frameGeometry.width > w.bufferGeometry.width ||
            w.frameGeometry.height > w.bufferGeometry.height;
        return [w.internalId, 'xdg_shell', framed ? 'normal' : 'csd', w.x, w.y, w.width,
                w.height, w.caption].join(' '); })
    .join('\\n'));""")


def kwin_minimised():
    return kwin_script("report(" + KWIN_CLIENTS + """
    .filter(function (w) { return w.minimized; })
    .map(function (w) { return w.caption; }).join('\\n'));""")


def kwin_minimise(title):
    found = kwin_script(KWIN_CLIENTS + """
    .filter(function (w) { return w.caption === %s; })
    .forEach(function (w) { w.minimized = true; });
    report('done');""" % json.dumps(title))
    if found != "done":
        fail("KWin did not minimise %s" % title)


def kwin_screenshot(x, y, width, height, path):
    import os
    import subprocess
    import threading

    shot = bus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
    read_end, write_end = os.pipe()
    data = bytearray()

    def drain():
        with os.fdopen(read_end, "rb") as pipe:
            data.extend(pipe.read())

    reader = threading.Thread(target=drain, daemon=True)
    reader.start()
    # The message holds a copy of the descriptor: KWin's is then the only write end left open.
    descriptor = dbus.types.UnixFd(write_end)
    os.close(write_end)
    result = shot.CaptureArea(dbus.Int32(x), dbus.Int32(y), dbus.UInt32(width),
                              dbus.UInt32(height), dbus.Dictionary({}, signature="sv"),
                              descriptor, dbus_interface="org.kde.KWin.ScreenShot2")
    del descriptor
    reader.join(10)
    w, h, stride = int(result["width"]), int(result["height"]), int(result["stride"])
    # QImage's 32-bit formats lie in memory as B, G, R, A on this machine.
    rows = b"".join(bytes(data[row * stride: row * stride + w * 4]) for row in range(h))
    subprocess.run(["convert", "-size", "%dx%d" % (w, h), "-depth", "8", "bgra:-",
                    "-alpha", "off", path], input=rows, check=True)


# ---- GNOME Shell (--unsafe-mode): its window list and screenshots ----------------------------

GNOME_VIEWS = """global.get_window_actors().map(a => a.meta_window)
    .filter(w => ['org.doduvar.Doduvar', 'Doduvar'].includes(w.get_wm_class()) && !w.minimized &&
                 w.showing_on_its_workspace())
    .map(w => { const r = w.get_frame_rect();
                return [w.get_id(), 'xdg_shell', 'csd', r.x, r.y, r.width, r.height,
                        w.get_title() || ''].join(' '); })
    .join('\\n')"""


# The program's windows from the bottom of the stack to its top: "ID PARENT TITLE", PARENT the id
# of the window it is transient for, or "-".
GNOME_STACKING = """global.display.sort_windows_by_stacking(global.display.list_all_windows())
    .filter(w => ['org.doduvar.Doduvar', 'Doduvar'].includes(w.get_wm_class()))
    .map(w => [w.get_id(), w.get_transient_for() ? w.get_transient_for().get_id() : '-',
               w.get_title() || ''].join(' '))
    .join('\\n')"""


def gnome_eval(script):
    shell = bus().get_object("org.gnome.Shell", "/org/gnome/Shell")
    ok, result = shell.Eval(script, dbus_interface="org.gnome.Shell")
    if not ok:
        fail("GNOME Shell could not evaluate the script: %s" % result)
    return json.loads(result) if result else ""


def gnome_screenshot(x, y, width, height, path):
    shot = bus().get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
    ok, _ = shot.ScreenshotArea(dbus.Int32(x), dbus.Int32(y), dbus.Int32(width),
                                dbus.Int32(height), False, path,
                                dbus_interface="org.gnome.Shell.Screenshot")
    if not ok:
        fail("GNOME Shell took no screenshot")


# ---- GNOME Shell: real input through Mutter's remote desktop ----------------------------------
# The test environment's gnome_input.py holds the session, and moves and presses for us.

GNOME_MAIN_WINDOW = """global.get_window_actors().map(a => a.meta_window)
    .filter(w => ['org.doduvar.Doduvar', 'Doduvar'].includes(w.get_wm_class()) && !w.minimized &&
                 w.get_title() === 'Doduvar')
    .map(w => [w.get_frame_rect(), w.get_buffer_rect()])
    .filter(([f, b]) => f.width === 400 && f.height === 254)
    .map(([f, b]) => [f.x, f.y, b.x, b.y, b.width, b.height].join(' ')).join('')"""
TEST_INPUT = "org.doduvar.TestInput"


def test_input():
    try:
        return bus().get_object(TEST_INPUT, "/")
    except dbus.DBusException as error:
        fail("no input for GNOME Shell (%s): %s" % (TEST_INPUT, error.get_dbus_message()))


def gnome_main_window_origin():
    """The screen position of the main window's top-left corner. It carries no decoration, the
    compositor's or Qt's: its frame is its buffer, and the window's own coordinates start there."""
    found = gnome_eval(GNOME_MAIN_WINDOW)
    if not found:
        fail("GNOME Shell shows no main window")
    x, y, buffer_x, buffer_y, width, height = (int(v) for v in found.split())
    if (buffer_x, buffer_y, width, height) != (x, y, 400, 254):
        fail("the main window's buffer is not its frame: %s" % found)
    return x, y


def gnome_click(x, y, times=1):
    x, y, times = int(x), int(y), int(times)
    if control_at(window(MAIN_WINDOW), x, y) is None:
        fail("no control at %s, %s of %s" % (x, y, MAIN_WINDOW))
    left, top = gnome_main_window_origin()
    pointer = test_input()
    pointer.MoveTo(dbus.Int32(left + x), dbus.Int32(top + y), dbus_interface=TEST_INPUT)
    pointer.Click(dbus.Int32(times), dbus_interface=TEST_INPUT)


def gnome_keys(keys):
    for key in keys:
        if key.startswith("text:") and not all(" " <= ch <= "~" for ch in key[5:]):
            fail("no keys for %r: printable ASCII only" % key[5:])
    test_input().Press(dbus.Array(keys, signature="s"), dbus_interface=TEST_INPUT)


def main(argv):
    command, args = argv[1], argv[2:]
    if command == "click":
        click(*args)
    elif command == "click-times":
        for i in range(int(args[0])):
            if i:
                time.sleep(0.12)
            click(args[1], args[2])
    elif command == "window":
        e = window(args[0]).get_extents(Atspi.CoordType.WINDOW)
        print(e.width, e.height)
    elif command == "windows":
        for w in windows():
            print(w.get_name())
    elif command == "press":
        press(*args)
    elif command == "type":
        type_text(*args)
    elif command == "gnome-click":
        gnome_click(*args)
    elif command == "gnome-keys":
        gnome_keys(args)
    elif command == "gnome-focused":
        print(gnome_eval("global.display.focus_window ? global.display.focus_window.get_title() "
                         ": ''"))
    elif command == "tray-item":
        print(*tray_item())
    elif command == "kwin-views":
        views = kwin_views()
        if views:
            print(views)
    elif command == "kwin-minimised":
        titles = kwin_minimised()
        if titles:
            print(titles)
    elif command == "kwin-minimise":
        kwin_minimise(args[0])
    elif command == "kwin-app-id":
        print(kwin_script("report(" + KWIN_CLIENTS + """
            .filter(function (w) { return w.caption === 'Doduvar' && w.width === 400; })
            .map(function (w) { return w.resourceClass; }).join(''));"""))
    elif command == "kwin-screenshot":
        kwin_screenshot(*(int(a) for a in args[:4]), args[4])
    elif command == "kwin-release-focus":
        kwin_script("workspace.activeClient = null; report('done');")
    elif command == "gnome-views":
        views = gnome_eval(GNOME_VIEWS)
        if views:
            print(views)
    elif command == "gnome-stacking":
        stacking = gnome_eval(GNOME_STACKING)
        if stacking:
            print(stacking)
    elif command == "gnome-app-id":
        print(gnome_eval("""global.get_window_actors().map(a => a.meta_window)
            .filter(w => w.get_title() === 'Doduvar' && w.get_frame_rect().width === 400)
            .map(w => w.get_wm_class()).join('')"""))
    elif command == "gnome-screenshot":
        gnome_screenshot(*(int(a) for a in args[:4]), args[4])
    elif command == "activation-token":
        item_proxy().ProvideXdgActivationToken(args[0], dbus_interface=ITEM)
    elif command == "item-address":
        print(*item_address(args[0]))
    elif command == "activate":
        item_proxy().Activate(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM)
    elif command == "context-menu":
        item_proxy().ContextMenu(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM)
    elif command == "menu":
        for _, text in menu_items()[1]:
            print(text)
    elif command == "menu-click":
        menu_click(args[0])
    else:
        fail("no command %s" % command)


if __name__ == "__main__":
    main(sys.argv)
