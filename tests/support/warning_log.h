// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// While it exists, records the warnings that the platform layer writes on the program's log
// categories ("doduvar.power", "doduvar.sound", ...), from any thread; every other message goes on
// to the usual handler.
class WarningLog {
public:
    WarningLog()
        : m_previous(qInstallMessageHandler(&WarningLog::record)) {
        live() = this;
    }
    ~WarningLog() {
        qInstallMessageHandler(m_previous);
        live() = nullptr;
    }
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;

    // The warnings recorded so far by the log that exists now.
    static QStringList soFar() {
        WarningLog *log = live();
        if (!log)
            return {};
        QMutexLocker locker(&log->m_lock);
        return log->m_warnings;
    }

private:
    static WarningLog *&live() {
        static WarningLog *log = nullptr;
        return log;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        WarningLog *log = live();
        if (log && type == QtWarningMsg && QByteArray(context.category).startsWith("doduvar.")) {
            QMutexLocker locker(&log->m_lock);
            log->m_warnings.append(message);
            return;
        }
        if (log && log->m_previous)
            log->m_previous(type, context, message);
    }

    QtMessageHandler m_previous;
    QMutex m_lock;
    QStringList m_warnings;
};
