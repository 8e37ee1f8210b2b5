// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/application_events.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

// Watches the whole application through an event filter: input events are reported and still reach
// their receivers, while a Quit for the application object is reported and consumed.
ApplicationEvents::ApplicationEvents(QCoreApplication &application, QObject *parent)
    : QObject(parent)
    , m_application(application) {
    m_application.installEventFilter(this);
}

ApplicationEvents::~ApplicationEvents() {
    m_application.removeEventFilter(this);
}

bool ApplicationEvents::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // One press can pass here twice, for the window and then for the widget, so the signal may
        // repeat.
        emit userInput();
        break;
    case QEvent::Quit:
        if (watched == &m_application) {
            emit quitRequested();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
