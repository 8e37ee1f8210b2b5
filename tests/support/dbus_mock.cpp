// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dbus_mock.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

// Runs D-Bus mock services as Python child processes and reads back the calls they received. A
// constructor starts the process and waits until it is ready; if that does not happen in time, the
// object exists but m_up stays false, so check it before use. Behaviour is then scripted over the
// bus through callMock, while received calls come from the log file the process writes. The log
// can therefore be read even while the process is stopped.
const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");

// Reads the log from byte `from` to its end; a file that cannot be opened counts as no calls. A
// line "12.5 PowerOff True" becomes "PowerOff True".
QStringList callsIn(const QString &path, qint64 from) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(from);
    QStringList calls;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // "TIME METHOD ARGUMENTS", and "TIME METHOD raised: ERROR" after a call that failed.
        const qsizetype space = line.indexOf(' ');
        // The empty piece after the last newline has no space and is skipped. Dropping the
        // "raised" line keeps a failed call from counting twice.
        if (space > 0 && !line.contains(" raised: "))
            calls.append(QString::fromUtf8(line.mid(space + 1)).trimmed());
    }
    return calls;
}

} // namespace

// The service name must be set before start(), which polls the bus for it.
SessionBusMock::SessionBusMock(const QString &service, const QString &path,
                               const QString &interface)
    : m_service(service)
    , m_path(path)
    , m_interface(interface) {
    start({QStringLiteral("-m"), QStringLiteral("dbusmock"), service, path, interface,
           QStringLiteral("-l"), logPath()});
}

SessionBusMock::SessionBusMock(Logind)
    : m_service(logindService)
    , m_path(logindPath)
    , m_interface(QStringLiteral("org.freedesktop.login1.Manager")) {
    start({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
           QStringLiteral("--template"), QStringLiteral("logind"), QStringLiteral("-l"),
           logPath()});
}

SessionBusMock::SessionBusMock(const SessionManagerOf &sessionManager) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // It names its main object on its first line once it owns every name.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(DODUVAR_TEST_SUPPORT_DIR "/session_manager_mock.py"),
                     QStringLiteral("--bare"), sessionManager.desktop, logPath()});
    QDeadlineTimer deadline(20'000);
    // A partial line keeps the loop waiting for what is left of the 20 s; a timeout or the end of
    // the process stops it. The minimum of 1 ms keeps the argument positive.
    while (!m_process.canReadLine() &&
           m_process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
    }
    if (!m_process.canReadLine())
        return;
    const QStringList object = QString::fromUtf8(m_process.readLine()).simplified().split(' ');
    // Service, path and interface are expected, in that order; any other count of words leaves the
    // mock not up.
    if (object.size() != 3)
        return;
    m_service = object.at(0);
    m_path = object.at(1);
    m_interface = object.at(2);
    m_up = true;
}

QString SessionBusMock::logPath() const {
    return m_dir.filePath(QStringLiteral("calls.log"));
}

void SessionBusMock::start(const QStringList &arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QDeadlineTimer deadline(20'000);
    // A process that exits early, say for a missing Python module, ends the wait at once instead
    // of using up the 20 s.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (bus && bus->isServiceRegistered(m_service)) {
            m_up = true;
            break;
        }
        QTest::qWait(20);
    }
}

SessionBusMock::~SessionBusMock() {
    resume(); // a stopped process would not act on the termination
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// `code` is the Python body the mock runs when the method is called. An error reply or a timeout
// gives false.
bool SessionBusMock::addMethod(const QString &interface, const QString &name,
                               const QString &inSignature, const QString &outSignature,
                               const QString &code) {
    const QDBusMessage reply = callMock(bus(), m_service, m_path, QStringLiteral("AddMethod"),
                                        {interface, name, inSignature, outSignature, code});
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The output signature is empty because the body raises before it could return a value.
bool SessionBusMock::fail(const QString &interface, const QString &name, const QString &inSignature,
                          const QString &errorName) {
    return addMethod(
        interface, name, inSignature, QString(),
        QStringLiteral("raise dbus.exceptions.DBusException('refused by the test', name='%1')")
            .arg(errorName));
}

// A stopped process keeps its bus connection and name, so callers wait for an answer instead of
// getting an error. addMethod() and fail() would also block until their timeout, so script the
// mock beforehand.
void SessionBusMock::hang() {
    ::kill(pid_t(m_process.processId()), SIGSTOP);
    m_stopped = true;
}

void SessionBusMock::resume() {
    if (m_stopped)
        ::kill(pid_t(m_process.processId()), SIGCONT);
    m_stopped = false;
}

QStringList SessionBusMock::calls() const {
    return callsIn(logPath(), 0);
}

// Remembers the log's present size, 0 if there is no file yet, so that newCalls() leaves out what
// earlier users of a shared mock caused.
MockLog::MockLog(const QString &path)
    : m_path(path)
    , m_start(QFileInfo(path).size()) {}

QStringList MockLog::newCalls() const {
    return callsIn(m_path, m_start);
}

QStringList callsInLog(const QString &path) {
    return callsIn(path, 0);
}

QDBusMessage callMock(const QDBusConnection &bus, const QString &service, const QString &path,
                      const QString &method, const QVariantList &arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    // Blocks the calling thread for at most 10 s; failures come back as an error message, so
    // callers check the reply's type.
    return bus.call(call, QDBus::Block, 10'000);
}

// Adds session c1, then makes GetSessionByPID answer with c1's path for whatever process id is
// asked. The id and the end of that path must stay the same.
bool addOwnLogindSession(const QDBusConnection &bus) {
    callMock(
        bus, logindService, logindPath, QStringLiteral("AddSession"),
        {QStringLiteral("c1"), QStringLiteral("seat0"), uint(1000), QStringLiteral("user"), true});
    const QDBusMessage reply = callMock(
        bus, logindService, logindPath, QStringLiteral("AddMethod"),
        {logindManager, QStringLiteral("GetSessionByPID"), QStringLiteral("u"), QStringLiteral("o"),
         QStringLiteral("ret = dbus.ObjectPath('/org/freedesktop/login1/session/c1')")});
    return reply.type() == QDBusMessage::ReplyMessage;
}
