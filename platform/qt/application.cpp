#include "platform/qt/application.h"

namespace platform {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event) {
    const QEvent::Type type = event->type();
    const bool handled = QApplication::notify(receiver, event);
    // Reported after the handlers, also those that ran a dialog of their own to the end.
    switch (type) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        emit userInputHandled();
        break;
    default:
        break;
    }
    return handled;
}

bool Application::event(QEvent *event) {
    if (event->type() == QEvent::Quit) {
        emit quitRequested();
        return true;
    }
    return QApplication::event(event);
}

} // namespace platform
