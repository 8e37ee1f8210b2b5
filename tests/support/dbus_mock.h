// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A python3-dbusmock object of the test's own on the test environment's session bus: a mock
// session manager, or a logind from dbusmock's template (the shared mock logind of the "system"
// bus stays as it is). It can be made to hang (SIGSTOP) and to resume.
class SessionBusMock {
public:
    // An object without methods at `path`, offering `interface`, under the name `service`.
    SessionBusMock(const QString &service, const QString &path, const QString &interface);
    // dbusmock's logind template: SessionBusMock logind{SessionBusMock::Logind()}.
    struct Logind {};
    explicit SessionBusMock(Logind);
    // The session manager of a desktop as session_manager_mock.py knows it ("GNOME", "Plasma 6",
    // ...), under its names and paths but without methods: the test adds those it needs.
    struct SessionManagerOf {
        QString desktop;
    };
    explicit SessionBusMock(const SessionManagerOf &sessionManager);
    ~SessionBusMock();
    SessionBusMock(const SessionBusMock &) = delete;
    SessionBusMock &operator=(const SessionBusMock &) = delete;

    bool isUp() const { return m_up; }
    // The interface of its main object.
    QString interface() const { return m_interface; }
    QDBusConnection bus() const { return QDBusConnection::sessionBus(); }
    // Adds a method whose Python body `code` may set `ret` (the reply) or raise (an error).
    bool addMethod(const QString &interface, const QString &name, const QString &inSignature,
                   const QString &outSignature = QString(), const QString &code = QString());
    // Every call of the method from now on raises `errorName`.
    bool fail(const QString &interface, const QString &name, const QString &inSignature,
              const QString &errorName);
    void hang();
    void resume();
    // The calls that reached it, without time stamps.
    QStringList calls() const;

private:
    void start(const QStringList &arguments);
    QString logPath() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_service;
    QString m_path;
    QString m_interface;
    bool m_up = false;
    bool m_stopped = false;
};

// The method calls that a dbusmock log records from now on, without their time stamps.
class MockLog {
public:
    explicit MockLog(const QString &path);
    QStringList newCalls() const;

private:
    QString m_path;
    qint64 m_start = 0;
};

// Every method call that a dbusmock log holds, without the time stamps.
QStringList callsInLog(const QString &path);

// Calls a method of the Mock interface of a dbusmock object.
QDBusMessage callMock(const QDBusConnection &bus, const QString &service, const QString &path,
                      const QString &method, const QVariantList &arguments);

// Gives the mock logind on `bus` the session of this process: the template has no sessions and no
// GetSessionByPID.
bool addOwnLogindSession(const QDBusConnection &bus);
