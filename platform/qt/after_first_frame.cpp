// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/after_first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace platform {

namespace {

// Watches every event of the application for the first expose, then hands the work on and goes.
class FirstFrameWatcher final : public QObject {
public:
    FirstFrameWatcher(QObject *context, std::function<void()> work, int latestMs)
        : QObject(context)
        , m_work(std::move(work)) {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(latestMs, this, &FirstFrameWatcher::done);
    }

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Expose)
            done();
        return false;
    }

private:
    void done() {
        if (m_done)
            return;
        m_done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued: the expose that is being delivered draws the frame first.
        QTimer::singleShot(0, parent(), std::move(m_work));
        deleteLater();
    }

    std::function<void()> m_work;
    bool m_done = false;
};

} // namespace

void afterFirstFrame(QObject *context, std::function<void()> work, int latestMs) {
    new FirstFrameWatcher(context, std::move(work), latestMs);
}

} // namespace platform
