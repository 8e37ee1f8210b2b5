// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/session_bus_start.h"

#include "platform/freedesktop/session_bus_probe.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// As long as libdbus waits for an answer before it gives up on a connection.
constexpr std::chrono::seconds attemptTimeout{25};

} // namespace

struct SessionBusStart::Shared {
    std::mutex mutex;
    std::condition_variable answered;
    bool up = false;
    SessionBusStart *owner = nullptr; // null once it is gone
};

SessionBusStart::SessionBusStart(QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_started(std::chrono::steady_clock::now()) {
    m_shared->owner = this;
    // The thread may outlive the object (a bus that never answers): it keeps only what they share.
    std::thread([shared = m_shared] {
        // Qt's connection only once the bus answers: Qt makes every connection on one thread of
        // its own, and one waiting for a silent bus would hold up the others.
        while (askSessionBus(attemptTimeout) == SessionBusAnswer::Silent) {
        }
        QDBusConnection::sessionBus();
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->up = true;
        shared->answered.notify_all();
        if (SessionBusStart *owner = shared->owner)
            QMetaObject::invokeMethod(owner, &SessionBusStart::up, Qt::QueuedConnection);
    }).detach();
}

SessionBusStart::~SessionBusStart() {
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->owner = nullptr;
}

void SessionBusStart::beforeFirstWidget() {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    if (m_shared->answered.wait_until(lock, m_started + bridgeDeadline,
                                      [this] { return m_shared->up; }))
        return;
    // A socket that cannot be a bus: the bridge's connection fails at once.
    qputenv("AT_SPI_BUS_ADDRESS", "unix:path=/dev/null");
}

bool SessionBusStart::isUp() const {
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->up;
}

void SessionBusStart::whenUp(QObject *context, std::function<void()> work) {
    if (isUp()) {
        work();
        return;
    }
    // Single shot: the connection goes with the first emission.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(this, &SessionBusStart::up, context, [connection, work = std::move(work)] {
            QObject::disconnect(*connection);
            work();
        });
}

WhenSessionBusUp SessionBusStart::whenUpFunction() {
    return
        [this](QObject *context, std::function<void()> work) { whenUp(context, std::move(work)); };
}

QDBusConnection SessionBusStart::connection() const {
    return isUp() ? QDBusConnection::sessionBus() : QDBusConnection(QString());
}

} // namespace platform
