#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A python3-dbusmock object on the test environment's session bus, started by the test.
class SessionBusMock {
public:
    SessionBusMock(const QString &service, const QString &path, const QString &interface);
    ~SessionBusMock();

    bool isUp() const { return m_up; }
    // Adds a method that does nothing and returns nothing.
    bool addMethod(const QString &interface, const QString &name, const QString &inSignature);
    QStringList calls() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_service;
    QString m_path;
    bool m_up = false;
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

// Calls a method of the Mock interface of a dbusmock object.
QDBusMessage callMock(const QDBusConnection &bus, const QString &service, const QString &path,
                      const QString &method, const QVariantList &arguments);
