// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>

namespace platform {

// Which of a few well-known names have an owner on a bus, known ahead of the question: one
// ListNames when it is made, then the bus's word on every change of owner. A question then finds
// the answer at hand, without a round trip of its own.
class BusNameWatch final : public QObject {
    Q_OBJECT

public:
    // What is known of the names watched.
    struct Owned {
        bool known = false;
        QStringList names; // those of the names watched that have an owner, where known
        QString why;       // else why not, and the D-Bus error that said so
        QString errorName;
    };
    using Answer = std::function<void(const Owned &owned)>;

    // `lookUpTimeoutMs`: how long the bus may take to list its names.
    BusNameWatch(const QDBusConnection &bus, const QStringList &names, int lookUpTimeoutMs,
                 QObject *parent = nullptr);

    // Calls `answer` once with what is known: at once where it is, else when the bus has listed
    // its names or failed to (then the next question asks it again).
    void whenKnown(Answer answer);

private:
    void lookUp();
    void ownerChanged(const QString &name, const QString &newOwner);
    void answerWaiting(const Owned &owned);

    QDBusConnection m_bus;
    int m_lookUpTimeoutMs;
    QDBusServiceWatcher m_watcher;
    bool m_known = false;
    bool m_lookingUp = false;
    QSet<QString> m_owned;
    QList<Answer> m_waiting;
};

} // namespace platform
