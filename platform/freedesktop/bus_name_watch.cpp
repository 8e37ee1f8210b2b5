// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/bus_name_watch.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

#include <utility>

namespace platform {

BusNameWatch::BusNameWatch(const QDBusConnection &bus, const QStringList &names,
                           int lookUpTimeoutMs, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_lookUpTimeoutMs(lookUpTimeoutMs) {
    // This mode reports names gained, lost and handed over, so one slot covers them all.
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_watcher.setConnection(bus);
    m_watcher.setWatchedServices(names);
    // The watcher's match rules reach the bus before the ListNames below, so no change of owner
    // can fall between the list and the first change reported.
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &name, const QString &, const QString &newOwner) {
                ownerChanged(name, newOwner);
            });
    // Nobody waits yet, so a failure here is answered to no one; it leaves m_known false and the
    // next whenKnown() tries again.
    lookUp();
}

// The answer may run before this returns: when the names are known, or when the look-up fails at
// once.
void BusNameWatch::whenKnown(Answer answer) {
    if (m_known) {
        answer({true, QStringList(m_owned.cbegin(), m_owned.cend()), QString(), QString()});
        return;
    }
    // Queued before lookUp(), which may answer synchronously and would otherwise miss this
    // question. One already under way serves it too, so several early questions share a single
    // ListNames.
    m_waiting.append(std::move(answer));
    if (!m_lookingUp)
        lookUp();
}

void BusNameWatch::lookUp() {
    if (!m_bus.isConnected()) {
        const QDBusError error = m_bus.lastError();
        answerWaiting({false,
                       {},
                       QStringLiteral("no session bus: %1")
                           .arg(error.isValid() ? error.message()
                                                : QStringLiteral("the connection was lost")),
                       QStringLiteral("org.freedesktop.DBus.Error.Disconnected")});
        return;
    }
    m_lookingUp = true;
    const QDBusMessage listNames = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    const QDBusPendingCall pending = m_bus.asyncCall(listNames, m_lookUpTimeoutMs);
    const auto listed = [this](const QDBusPendingCall &finished) {
        // Cleared before anyone is answered, so that a callback asking again after a failure can
        // start a new look-up.
        m_lookingUp = false;
        if (finished.isError()) {
            const QDBusError error = finished.error();
            answerWaiting({false,
                           {},
                           QStringLiteral("the session bus did not list its names: %1: %2")
                               .arg(error.name(), error.message()),
                           error.name()});
            return;
        }
        const QStringList onBus = finished.reply().arguments().value(0).toStringList();
        // The list replaces whatever ownerChanged() gathered before it came. Watching A and B
        // while the bus lists A and C leaves just A.
        m_owned.clear();
        for (const QString &name : m_watcher.watchedServices()) {
            if (onBus.contains(name))
                m_owned.insert(name);
        }
        // Never reset: from here on ownerChanged() alone keeps m_owned current.
        m_known = true;
        answerWaiting({true, QStringList(m_owned.cbegin(), m_owned.cend()), QString(), QString()});
    };
    // A call that could not be sent comes back already finished and never signals it.
    if (pending.isFinished()) {
        listed(pending);
        return;
    }
    // Owned by this object, so a reply arriving after its destruction calls nothing.
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [listed](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                listed(*finished);
            });
}

// An empty new owner means the name was given up; a handover from one owner to another keeps it in
// the set.
void BusNameWatch::ownerChanged(const QString &name, const QString &newOwner) {
    if (newOwner.isEmpty())
        m_owned.remove(name);
    else
        m_owned.insert(name);
}

void BusNameWatch::answerWaiting(const Owned &owned) {
    // The queue is emptied first: a callback may call whenKnown() and append to m_waiting, which
    // must not change the list being walked, and no answer runs twice.
    const QList<Answer> waiting = std::exchange(m_waiting, {});
    for (const Answer &answer : waiting)
        answer(owned);
}

} // namespace platform
