#include "platform/freedesktop/dbus_power.h"

#include "platform/clock.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

namespace platform {

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");

// A desktop session manager's log-off call, without a confirmation dialog where it has one.
struct SessionManagerLogout {
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
};

// In order of preference; the first one present on the session bus is called.
QList<SessionManagerLogout> sessionManagers() {
    return {
        {QStringLiteral("org.gnome.SessionManager"),
         QStringLiteral("/org/gnome/SessionManager"),
         QStringLiteral("org.gnome.SessionManager"),
         QStringLiteral("Logout"),
         {uint(1)}},
        {QStringLiteral("org.kde.Shutdown"),
         QStringLiteral("/Shutdown"),
         QStringLiteral("org.kde.Shutdown"),
         QStringLiteral("logout"),
         {}},
        {QStringLiteral("org.kde.ksmserver"),
         QStringLiteral("/KSMServer"),
         QStringLiteral("org.kde.KSMServerInterface"),
         QStringLiteral("logout"),
         {0, 0, 0}},
        {QStringLiteral("org.xfce.SessionManager"),
         QStringLiteral("/org/xfce/SessionManager"),
         QStringLiteral("org.xfce.Session.Manager"),
         QStringLiteral("Logout"),
         {false, true}},
        {QStringLiteral("org.mate.SessionManager"),
         QStringLiteral("/org/mate/SessionManager"),
         QStringLiteral("org.mate.SessionManager"),
         QStringLiteral("Logout"),
         {uint(1)}},
        {QStringLiteral("org.lxqt.session"),
         QStringLiteral("/LXQtSession"),
         QStringLiteral("org.lxqt.session"),
         QStringLiteral("logout"),
         {}},
    };
}

QString logindMethod(int code) {
    switch (code) {
    case Power::PowerOff:
        return QStringLiteral("PowerOff");
    case Power::Reboot:
        return QStringLiteral("Reboot");
    case Power::Suspend:
        return QStringLiteral("Suspend");
    case Power::Hibernate:
        return QStringLiteral("Hibernate");
    default:
        return QString();
    }
}

} // namespace

DbusPower::DbusPower(Clock &clock, const QDBusConnection &systemBus,
                     const QDBusConnection &sessionBus, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_systemBus(systemBus)
    , m_sessionBus(sessionBus) {}

void DbusPower::request(int code) {
    if (code == LogOff) {
        if (m_callsPerCode[code].admit(currentSecond()))
            logOff();
        return;
    }
    const QString method = logindMethod(code);
    if (method.isEmpty())
        return;
    if (m_callsPerCode[code].admit(currentSecond()))
        callLogindManager(code, method);
}

void DbusPower::callLogindManager(int code, const QString &method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(logindService, logindPath, logindManager, method);
    call << true; // interactive: the system may ask for a password where its policy wants one
    send(m_systemBus, call, code);
}

void DbusPower::logOff() {
    // Ask the session bus who is there rather than guess the desktop from the environment.
    if (!m_sessionBus.isConnected()) {
        terminateOwnLogindSession();
        return;
    }
    const QDBusMessage listNames = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    send(m_sessionBus, listNames, LogOff, [this](const QDBusMessage &reply) {
        logOffThroughSessionManager(reply.arguments().value(0).toStringList());
    });
}

void DbusPower::logOffThroughSessionManager(const QStringList &namesOnBus) {
    for (const SessionManagerLogout &manager : sessionManagers()) {
        if (!namesOnBus.contains(manager.service))
            continue;
        QDBusMessage call = QDBusMessage::createMethodCall(manager.service, manager.path,
                                                           manager.interface, manager.method);
        call.setArguments(manager.arguments);
        send(m_sessionBus, call, LogOff);
        return;
    }
    terminateOwnLogindSession();
}

void DbusPower::terminateOwnLogindSession() {
    QDBusMessage getSession = QDBusMessage::createMethodCall(
        logindService, logindPath, logindManager, QStringLiteral("GetSessionByPID"));
    getSession << uint(getpid());
    send(m_systemBus, getSession, LogOff, [this](const QDBusMessage &reply) {
        const auto session = qvariant_cast<QDBusObjectPath>(reply.arguments().value(0));
        const QDBusMessage terminate = QDBusMessage::createMethodCall(
            logindService, session.path(), QStringLiteral("org.freedesktop.login1.Session"),
            QStringLiteral("Terminate"));
        send(m_systemBus, terminate, LogOff);
    });
}

void DbusPower::send(QDBusConnection &bus, const QDBusMessage &call, int code,
                     ReplyHandler onReply) {
    if (!bus.isConnected()) {
        warn(code, QStringLiteral("no bus (%1)").arg(bus.lastError().message()));
        return;
    }
    const QDBusPendingCall pending = bus.asyncCall(call, callTimeoutMs);
    auto handle = [this, code, onReply, call](const QDBusPendingCall &done) {
        if (done.isError()) {
            const QDBusError error = done.error();
            warn(code, QStringLiteral("%1.%2 failed: %3: %4")
                           .arg(call.interface(), call.member(), error.name(), error.message()));
        } else if (onReply) {
            onReply(done.reply());
        }
    };
    // A call that could not be sent comes back already finished and never signals it.
    if (pending.isFinished()) {
        handle(pending);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [handle](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                handle(*done);
            });
}

void DbusPower::warn(int code, const QString &what) {
    if (m_warnings.admit(currentSecond()))
        qCWarning(lcDoduvar, "power action %d: %s", code, qUtf8Printable(what));
}

std::int64_t DbusPower::currentSecond() const {
    return m_clock.currentDateTime().toSecsSinceEpoch();
}

} // namespace platform
