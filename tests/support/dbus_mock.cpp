#include "dbus_mock.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

namespace {

QStringList callsIn(const QString &path, qint64 from) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(from);
    QStringList calls;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            calls.append(QString::fromUtf8(line.mid(space + 1)).trimmed());
    }
    return calls;
}

} // namespace

SessionBusMock::SessionBusMock(const QString &service, const QString &path,
                               const QString &interface)
    : m_service(service)
    , m_path(path) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), service, path, interface,
                     QStringLiteral("-l"), m_dir.filePath(QStringLiteral("calls.log"))});
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (bus && bus->isServiceRegistered(service)) {
            m_up = true;
            break;
        }
        QTest::qWait(20);
    }
}

SessionBusMock::~SessionBusMock() {
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool SessionBusMock::addMethod(const QString &interface, const QString &name,
                               const QString &inSignature) {
    const QDBusMessage reply =
        callMock(QDBusConnection::sessionBus(), m_service, m_path, QStringLiteral("AddMethod"),
                 {interface, name, inSignature, QString(), QString()});
    return reply.type() == QDBusMessage::ReplyMessage;
}

QStringList SessionBusMock::calls() const {
    return callsIn(m_dir.filePath(QStringLiteral("calls.log")), 0);
}

MockLog::MockLog(const QString &path)
    : m_path(path)
    , m_start(QFileInfo(path).size()) {}

QStringList MockLog::newCalls() const {
    return callsIn(m_path, m_start);
}

QDBusMessage callMock(const QDBusConnection &bus, const QString &service, const QString &path,
                      const QString &method, const QVariantList &arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 10'000);
}
