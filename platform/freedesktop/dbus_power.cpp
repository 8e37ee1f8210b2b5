#include "platform/freedesktop/dbus_power.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <optional>
#include <unistd.h>

namespace platform {

// One method call of a session manager.
struct SessionManagerCall {
    QString method;
    QVariantList arguments;
};

// A desktop session manager on the session bus, and how it ends the session. Each list of calls
// is tried in turn while the one before is unknown to it; an empty list: it cannot.
struct SessionManager {
    QString service;
    QString path;
    QString interface;
    SessionManagerCall logOff; // without a confirmation dialog where it has one
    QList<SessionManagerCall> powerOff;
    QList<SessionManagerCall> reboot;
    // GNOME's and MATE's: ask it only while an application holds the session open (the end
    // session dialog then names it); else logind at once.
    bool onlyWhileInhibited = false;
    // LXQt's declares its methods without a reply, and ends the session before it would send one.
    bool answers = true;
};

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString unknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");

// The flag of IsInhibited() and Inhibit() that stands for ending the session.
constexpr uint inhibitLogOut = 1;

// In order of preference; the first one present on the session bus is called.
QList<SessionManager> sessionManagers() {
    const auto call = [](const char *method, QVariantList arguments = {}) {
        return SessionManagerCall{QString::fromLatin1(method), std::move(arguments)};
    };
    return {
        // GNOME, and MATE since 1.11 under the same name. MATE has no Reboot(), only its
        // RequestReboot() (without a dialog, but asking the applications all the same).
        {QStringLiteral("org.gnome.SessionManager"),
         QStringLiteral("/org/gnome/SessionManager"),
         QStringLiteral("org.gnome.SessionManager"),
         call("Logout", {uint(1)}),
         {call("Shutdown")},
         {call("Reboot"), call("RequestReboot")},
         true},
        // Plasma 6, and Plasma 5.25 on.
        {QStringLiteral("org.kde.Shutdown"),
         QStringLiteral("/Shutdown"),
         QStringLiteral("org.kde.Shutdown"),
         call("logout"),
         {call("logoutAndShutdown")},
         {call("logoutAndReboot")}},
        // Plasma 5: logout(confirm 0 = no, type 2 = halt / 1 = reboot / 0 = none, mode 0).
        {QStringLiteral("org.kde.ksmserver"),
         QStringLiteral("/KSMServer"),
         QStringLiteral("org.kde.KSMServerInterface"),
         call("logout", {0, 0, 0}),
         {call("logout", {0, 2, 0})},
         {call("logout", {0, 1, 0})}},
        // Xfce: Logout(show_dialog, allow_save), Shutdown(allow_save), Restart(allow_save).
        {QStringLiteral("org.xfce.SessionManager"),
         QStringLiteral("/org/xfce/SessionManager"),
         QStringLiteral("org.xfce.Session.Manager"),
         call("Logout", {false, true}),
         {call("Shutdown", {true})},
         {call("Restart", {true})}},
        // MATE before 1.11.
        {QStringLiteral("org.mate.SessionManager"),
         QStringLiteral("/org/mate/SessionManager"),
         QStringLiteral("org.mate.SessionManager"),
         call("Logout", {uint(1)}),
         {call("Shutdown")},
         {call("RequestReboot")},
         true},
        {QStringLiteral("org.lxqt.session"),
         QStringLiteral("/LXQtSession"),
         QStringLiteral("org.lxqt.session"),
         call("logout"),
         {call("powerOff")},
         {call("reboot")},
         false,
         false},
    };
}

// The session manager of this session: the first of the list whose name is on the bus.
std::optional<SessionManager> presentSessionManager(const QStringList &namesOnBus) {
    for (const SessionManager &manager : sessionManagers()) {
        if (namesOnBus.contains(manager.service))
            return manager;
    }
    return std::nullopt;
}

QString logindMethod(Power::Code code) {
    switch (code) {
    case Power::Code::PowerOff:
        return QStringLiteral("PowerOff");
    case Power::Code::Reboot:
        return QStringLiteral("Reboot");
    case Power::Code::Suspend:
        return QStringLiteral("Suspend");
    case Power::Code::Hibernate:
        return QStringLiteral("Hibernate");
    case Power::Code::LogOff:
        break;
    }
    return QString();
}

// Why a call failed, in words for the user, from the error's name.
QString reasonForUser(const QString &errorName) {
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") ||
        errorName.startsWith(QLatin1String("org.freedesktop.PolicyKit1.Error")))
        return QStringLiteral("系统不允许这样做（没有权限）。");
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.TimedOut"))
        return QStringLiteral("系统没有回应。");
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return QStringLiteral("找不到系统的电源管理服务。");
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.NotSupported") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
        return QStringLiteral("系统不支持这项操作。");
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NoServer"))
        return QStringLiteral("无法连接系统的消息总线。");
    return QStringLiteral("系统拒绝了这项操作。");
}

QDBusMessage sessionManagerCall(const SessionManager &manager, const SessionManagerCall &call) {
    QDBusMessage message = QDBusMessage::createMethodCall(manager.service, manager.path,
                                                          manager.interface, call.method);
    message.setArguments(call.arguments);
    return message;
}

} // namespace

DbusPower::DbusPower(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                     QObject *parent)
    : QObject(parent)
    , m_systemBus{systemBus, QStringLiteral("system")}
    , m_sessionBus{sessionBus, QStringLiteral("session")} {}

void DbusPower::request(Code code) {
    if (code < Code::PowerOff || code > Code::Hibernate)
        return;
    PerCode &state = perCode(code);
    // The call under way already asks for it; another could ask the user twice.
    if (state.underWay || !state.calls.admit())
        return;
    state.underWay = true;
    switch (code) {
    case Code::PowerOff:
    case Code::Reboot:
        endSessionThenPower(code);
        return;
    case Code::LogOff:
        logOff();
        return;
    case Code::Suspend:
    case Code::Hibernate:
        callLogind(code);
        return;
    }
}

void DbusPower::callLogind(Code code) {
    QDBusMessage call = QDBusMessage::createMethodCall(logindService, logindPath, logindManager,
                                                       logindMethod(code));
    call << true; // interactive: the system may ask for a password where its policy wants one
    sendLast(m_systemBus, call, code);
}

void DbusPower::endSessionThenPower(Code code) {
    // Ask the session bus who is there rather than guess the desktop from the environment.
    listSessionBusNames(
        sessionManagerTimeoutMs,
        [this, code](const QStringList &names) {
            if (const auto manager = presentSessionManager(names))
                askSessionManager(code, *manager);
            else
                callLogind(code);
        },
        [this, code](const QString &why, const QString &) { logindInstead(code, why); });
}

void DbusPower::askSessionManager(Code code, const SessionManager &manager) {
    const QList<SessionManagerCall> &calls =
        code == Code::PowerOff ? manager.powerOff : manager.reboot;
    if (!manager.onlyWhileInhibited) {
        callInTurn(code, manager, calls, 0);
        return;
    }
    const QDBusMessage isInhibited =
        sessionManagerCall(manager, {QStringLiteral("IsInhibited"), {inhibitLogOut}});
    send(
        m_sessionBus, isInhibited, sessionManagerTimeoutMs,
        [this, code, manager, calls](const QDBusMessage &reply) {
            if (reply.arguments().value(0).toBool())
                callInTurn(code, manager, calls, 0);
            else
                callLogind(code); // nothing to save: no dialog
        },
        [this, code](const QString &why, const QString &) { logindInstead(code, why); });
}

void DbusPower::callInTurn(Code code, const SessionManager &manager,
                           const QList<SessionManagerCall> &calls, int index) {
    if (index >= calls.size()) {
        logindInstead(code, manager.service + QStringLiteral(" cannot do it"));
        return;
    }
    const QDBusMessage call = sessionManagerCall(manager, calls.at(index));
    if (!manager.answers) {
        if (m_sessionBus.connection.send(call))
            done(code);
        else
            logindInstead(code, manager.service + QStringLiteral(" could not be sent the call"));
        return;
    }
    send(
        m_sessionBus, call, sessionManagerTimeoutMs,
        [this, code](const QDBusMessage &) { done(code); },
        [this, code, manager, calls, index](const QString &why, const QString &errorName) {
            if (errorName == unknownMethod && index + 1 < calls.size())
                callInTurn(code, manager, calls, index + 1);
            else
                logindInstead(code, why);
        });
}

void DbusPower::logindInstead(Code code, const QString &why) {
    qCInfo(lcPower, "power action %d: %s; asking logind", int(code), qUtf8Printable(why));
    callLogind(code);
}

void DbusPower::logOff() {
    listSessionBusNames(
        callTimeoutMs,
        [this](const QStringList &names) {
            const auto manager = presentSessionManager(names);
            if (!manager) {
                terminateOwnLogindSession();
                return;
            }
            const QDBusMessage call = sessionManagerCall(*manager, manager->logOff);
            if (manager->answers) {
                sendLast(m_sessionBus, call, Code::LogOff);
                return;
            }
            if (!m_sessionBus.connection.send(call))
                warn(Code::LogOff, manager->service + QStringLiteral(" could not be sent the call"),
                     QStringLiteral("org.freedesktop.DBus.Error.Disconnected"));
            done(Code::LogOff);
        },
        [this](const QString &, const QString &) { terminateOwnLogindSession(); });
}

void DbusPower::terminateOwnLogindSession() {
    QDBusMessage getSession = QDBusMessage::createMethodCall(
        logindService, logindPath, logindManager, QStringLiteral("GetSessionByPID"));
    getSession << uint(getpid());
    send(
        m_systemBus, getSession, callTimeoutMs,
        [this](const QDBusMessage &reply) {
            const auto session = qvariant_cast<QDBusObjectPath>(reply.arguments().value(0));
            const QDBusMessage terminate = QDBusMessage::createMethodCall(
                logindService, session.path(), QStringLiteral("org.freedesktop.login1.Session"),
                QStringLiteral("Terminate"));
            sendLast(m_systemBus, terminate, Code::LogOff);
        },
        [this](const QString &why, const QString &errorName) {
            warn(Code::LogOff, why, errorName);
            done(Code::LogOff);
        });
}

void DbusPower::listSessionBusNames(int timeoutMs,
                                    const std::function<void(const QStringList &names)> &onNames,
                                    const FailureHandler &onFailure) {
    const QDBusMessage listNames = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    send(
        m_sessionBus, listNames, timeoutMs,
        [onNames](const QDBusMessage &reply) {
            onNames(reply.arguments().value(0).toStringList());
        },
        onFailure);
}

void DbusPower::send(Bus &bus, const QDBusMessage &call, int timeoutMs, ReplyHandler onReply,
                     FailureHandler onFailure) {
    // A bus that is gone takes calls without ever answering them.
    if (!bus.connection.isConnected()) {
        const QDBusError error = bus.connection.lastError();
        onFailure(QStringLiteral("no %1 bus: %2")
                      .arg(bus.name, error.isValid() ? error.message()
                                                     : QStringLiteral("the connection was lost")),
                  QStringLiteral("org.freedesktop.DBus.Error.Disconnected"));
        return;
    }
    const QDBusPendingCall pending = bus.connection.asyncCall(call, timeoutMs);
    auto handle = [onReply = std::move(onReply), onFailure = std::move(onFailure),
                   call](const QDBusPendingCall &finished) {
        if (finished.isError()) {
            const QDBusError error = finished.error();
            onFailure(QStringLiteral("%1.%2 failed: %3: %4")
                          .arg(call.interface(), call.member(), error.name(), error.message()),
                      error.name());
        } else {
            onReply(finished.reply());
        }
    };
    // A call that could not be sent comes back already finished and never signals it.
    if (pending.isFinished()) {
        handle(pending);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [handle = std::move(handle)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                handle(*finished);
            });
}

void DbusPower::sendLast(Bus &bus, const QDBusMessage &call, Code code, int timeoutMs) {
    send(
        bus, call, timeoutMs, [this, code](const QDBusMessage &) { done(code); },
        [this, code](const QString &why, const QString &errorName) {
            warn(code, why, errorName);
            done(code);
        });
}

void DbusPower::done(Code code) {
    perCode(code).underWay = false;
}

void DbusPower::warn(Code code, const QString &what, const QString &errorName) {
    if (perCode(code).warnings.admit())
        qCWarning(lcPower, "power action %d: %s", int(code), qUtf8Printable(what));
    reportFailure(code, reasonForUser(errorName));
}

} // namespace platform
