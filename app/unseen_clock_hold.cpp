// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unseen_clock_hold.h"

#include "platform/heartbeat.h"
#include "ui/main_window.h"

#include <QEvent>
#include <QPixmapCache>

namespace app {

UnseenClockHold::UnseenClockHold(ui::MainWindow &window)
    : QObject(&window)
    , m_window(window) {
    connect(window.时钟2, &platform::TimerControl::runningChanged, this, &UnseenClockHold::update);
    connect(window.时钟3, &platform::TimerControl::runningChanged, this, &UnseenClockHold::update);
    window.installEventFilter(this);
    update();
}

bool UnseenClockHold::eventFilter(QObject *watched, QEvent *event) {
    // The window's own destructor has run by the time QWidget's hides it: it is no longer a main
    // window then, and nothing is left to hold.
    if (watched == &m_window && qobject_cast<ui::MainWindow *>(watched) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        update();
    return false;
}

void UnseenClockHold::update() {
    // Qt's picture cache ages its pictures on a timer of its own, 30 s after the last one went
    // in: empty, it has none to run, also while an armed schedule keeps the clock beating. What
    // it held is drawn again when the window is next shown.
    if (!m_window.isVisible())
        QPixmapCache::clear();
    const bool unseen =
        !m_window.isVisible() && !m_window.时钟2->isRunning() && !m_window.时钟3->isRunning();
    if (unseen != m_window.时钟1->isHeld())
        m_window.时钟1->setHeld(unseen);
}

} // namespace app
