// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/window_caption.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace platform {

namespace {

// On X11, Qt writes _NET_WM_NAME with the application's name when a window has no title (WM_NAME
// it leaves empty). The property is written empty again whenever Qt may have written it: when the
// native window is made and shown, and when the title changes.
class EmptyCaption final : public QObject {
public:
    explicit EmptyCaption(QWidget &window)
        : QObject(&window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
        case QEvent::WindowTitleChange:
            clear(*static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void clear(const QWidget &window) {
        // Only Qt's X11 platform: another one may answer for X11 without an X11 window.
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb") ||
            !window.internalWinId() || !window.windowTitle().isEmpty())
            return;
        xcb_connection_t *connection = x11->connection();
        if (!connection)
            return;
        if (m_name == XCB_ATOM_NONE) {
            m_name = atom(connection, "_NET_WM_NAME");
            m_utf8 = atom(connection, "UTF8_STRING");
        }
        if (m_name == XCB_ATOM_NONE || m_utf8 == XCB_ATOM_NONE)
            return;
        const auto id = static_cast<xcb_window_t>(window.internalWinId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, m_name, m_utf8, 8, 0, "");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, "");
        xcb_flush(connection);
    }

    static xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb's replies are malloc'ed
        return found;
    }

    xcb_atom_t m_name = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
};

} // namespace

void keepCaptionEmpty(QWidget &window) {
    new EmptyCaption(window);
}

} // namespace platform
