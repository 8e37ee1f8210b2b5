/*
 * Turns a quit event into the quitRequested() signal and stops it there, so QApplication never
 * acts on it.
 */
#include "platform/application.h"

namespace platform {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv) {}

bool Application::event(QEvent *event) {
    if (event->type() == QEvent::Quit) {
        emit quitRequested();
        return true;
    }
    return QApplication::event(event);
}

} // namespace platform
