/*
 * Ties the application's quitRequested to terminationRequested at construction, so an Application
 * must already exist then; otherwise nothing is connected.
 */
#include "platform/termination.h"

#include "platform/qt/application.h"

namespace platform {

TerminationWatcher::TerminationWatcher(QObject *parent)
    : QObject(parent) {
    if (auto *application = qobject_cast<Application *>(QCoreApplication::instance()))
        connect(application, &Application::quitRequested, this,
                &TerminationWatcher::terminationRequested);
}

} // namespace platform
