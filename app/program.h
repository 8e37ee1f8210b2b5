#pragma once

#include "app/lifecycle.h"
#include "platform/services.h"

#include <QPointer>

namespace ui {
class MainWindow;
}

namespace app {

// The main window with all its handlers, built on the services it is given.
class Program {
public:
    explicit Program(const platform::Services &services);
    ~Program();

    // Shows the main window and delivers its created event.
    void start();

    // Null once the window has been destroyed.
    ui::MainWindow *window() const { return m_window; }
    Lifecycle *lifecycle() const { return m_lifecycle; }

private:
    QPointer<ui::MainWindow> m_window;
    QPointer<Lifecycle> m_lifecycle;
};

} // namespace app
