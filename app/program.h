// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/lifecycle.h"
#include "platform/services.h"

#include <QPointer>
#include <QtGlobal>

class QCoreApplication;

namespace ui {
class MainWindow;
}

namespace app {

// The composition root: the main window with all its handlers, built on the services it is
// given, and every wire between them and from the platform's events to them.
class Program {
public:
    explicit Program(const platform::Services &services);
    ~Program();
    Q_DISABLE_COPY_MOVE(Program)

    // Makes `application`'s event loop end when the main window is destroyed (its farewell).
    void endApplicationWithWindow(QCoreApplication &application);

    // Shows the main window and delivers its created event.
    void start();

    // Null once the window has been destroyed.
    ui::MainWindow *window() const;
    Lifecycle *lifecycle() const { return m_lifecycle; }

private:
    QPointer<ui::MainWindow> m_window;
    QPointer<Lifecycle> m_lifecycle;
};

} // namespace app
