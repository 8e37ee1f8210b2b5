#include "platform/termination.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

TerminationWatcher::TerminationWatcher(QObject *parent)
    : QObject(parent) {
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool TerminationWatcher::eventFilter(QObject *watched, QEvent *event) {
    // Left to Qt, a Quit event would first ask every window to close, and the main window answers
    // a close request with its farewell box.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        emit terminationRequested();
        return true;
    }
    return false;
}

} // namespace platform
