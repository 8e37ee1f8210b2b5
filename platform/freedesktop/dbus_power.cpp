// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/dbus_power.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

namespace platform {

namespace {

// Turns a request for a power code into a chain of asynchronous D-Bus calls that ends in done() or
// fail(). Shutting down and restarting look for a session manager first and fall back to logind;
// logging off falls back to terminating the logind session; sleep and hibernation go to logind
// directly. The steps pass their state on in lambda captures and share the PerCode entry of the
// code, whose underWay is set in request() and cleared in done(). A new path must therefore end in
// one of the two, or later requests for that code are dropped.
const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString unknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString disconnected = QStringLiteral("org.freedesktop.DBus.Error.Disconnected");

// The flag of IsInhibited() and Inhibit() that stands for ending the session.
constexpr uint inhibitLogOut = 1;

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
    // Logging off goes through terminateOwnLogindSession() and yields an empty name here, so
    // callLogind() must not be given this code.
    case Power::Code::LogOff:
        break;
    }
    return QString();
}

QDBusMessage sessionManagerCall(const SessionManager &manager, const SessionManagerCall &call) {
    QDBusMessage message = QDBusMessage::createMethodCall(manager.service, manager.path,
                                                          manager.interface, call.method);
    message.setArguments(call.arguments);
    return message;
}

// The call reached its peer, and then no answer came: the peer left the bus without one, or the
// bus went away. The peer may be acting on it.
bool unansweredAfterSending(const QString &errorName) {
    // send() also reports this error for a call that never left, so the name alone proves nothing:
    // callers check CallFailure::sent as well.
    return errorName == disconnected ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.TimedOut");
}

} // namespace

DbusPower::DbusPower(ReconnectingBus::Connect connectSystemBus, const QDBusConnection &sessionBus,
                     QObject *parent)
    : DbusPower(std::make_unique<ReconnectingBus>(QStringLiteral("doduvar-power-system"),
                                                  std::move(connectSystemBus)),
                sessionBus, parent) {}

DbusPower::DbusPower(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                     QObject *parent)
    : DbusPower(std::make_unique<ReconnectingBus>(systemBus), sessionBus, parent) {}

// The other constructors end here. The watch is built from m_sessionManagers, so that member has
// to stay declared before m_sessionManagersOnBus in the class.
DbusPower::DbusPower(std::unique_ptr<ReconnectingBus> systemBus, const QDBusConnection &sessionBus,
                     QObject *parent)
    : QObject(parent)
    , m_systemBus(std::move(systemBus))
    , m_sessionBus(sessionBus)
    , m_sessionManagers(sessionManagers())
    , m_sessionManagersOnBus(std::make_unique<BusNameWatch>(
          sessionBus, servicesOf(m_sessionManagers), questionTimeoutMs)) {
    // Connected now, when the back-end is made after the first frame, rather than at the set
    // second.
    m_systemBus->connection();
}

DbusPower::~DbusPower() = default;

void DbusPower::useSessionBus(const QDBusConnection &sessionBus) {
    // A watch on a bus that is not connected answers each question at once: none is left waiting.
    if (m_sessionBus.isConnected() || !sessionBus.isConnected())
        return;
    // The connection and the watch change together: the names found present and the calls made to
    // them have to belong to the same bus.
    m_sessionBus = sessionBus;
    m_sessionManagersOnBus = std::make_unique<BusNameWatch>(
        sessionBus, servicesOf(m_sessionManagers), questionTimeoutMs);
}

void DbusPower::request(Code code) {
    // Keeps the index into m_perCode in range; its at() would throw for a code past Hibernate.
    if (code < Code::PowerOff || code > Code::Hibernate)
        return;
    // underWay is tested before admit(), so a request dropped because one is running does not
    // count against the rate limit.
    PerCode &state = perCode(code);
    // The call under way already asks for it; another could ask the user twice.
    if (state.underWay || !state.calls.admit())
        return;
    // Set before anything is sent, because the chain can end inside this very call, for instance
    // when the bus is gone. Set afterwards, it would undo the reset in done() and block the code.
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
    sendLast(PowerPeer::System, call, code);
}

void DbusPower::endSessionThenPower(Code code) {
    // The session bus says who is there, rather than a guess at the desktop from the environment.
    m_sessionManagersOnBus->whenKnown([this, code](const BusNameWatch::Owned &owned) {
        // An unknown answer and a known absence both lead to logind, but only the first is worth a
        // line in the log.
        if (!owned.known)
            logindInstead(code, owned.why);
        else if (const auto manager = presentSessionManager(m_sessionManagers, owned.names))
            askSessionManager(code, *manager);
        else
            callLogind(code);
    });
}

void DbusPower::askSessionManager(Code code, const SessionManager &manager) {
    // Alternatives for the same action in order of preference, tried by callInTurn().
    const QList<SessionManagerCall> &calls =
        code == Code::PowerOff ? manager.powerOff : manager.reboot;
    if (!manager.onlyWhileInhibited) {
        callInTurn(code, manager, calls, 0);
        return;
    }
    // The question changes nothing in the session, so it may have a time limit, and whatever error
    // ends it, asking logind afterwards is harmless to the manager's work.
    const QDBusMessage isInhibited =
        sessionManagerCall(manager, {QStringLiteral("IsInhibited"), {inhibitLogOut}});
    // The manager and its calls are captured as copies, since the references belong to a caller
    // that has returned by the time the reply comes.
    send(
        PowerPeer::SessionManager, isInhibited, questionTimeoutMs,
        [this, code, manager, calls](const QDBusMessage &reply) {
            // A reply without arguments gives an invalid QVariant, which reads as false and so
            // leads to logind.
            if (reply.arguments().value(0).toBool())
                callInTurn(code, manager, calls, 0);
            else
                callLogind(code); // nothing to save: no dialog
        },
        [this, code](const CallFailure &failure) { logindInstead(code, failure.why); });
}

void DbusPower::callInTurn(Code code, const SessionManager &manager,
                           const QList<SessionManagerCall> &calls, int index) {
    // Reached only with an empty list, at index 0: the step to the next call below checks the size
    // first.
    if (index >= calls.size()) {
        logindInstead(code, manager.service + QStringLiteral(" cannot do it"));
        return;
    }
    const QDBusMessage call = sessionManagerCall(manager, calls.at(index));
    // With a manager that sends no answers, success means only that the call was queued; a refusal
    // would go unnoticed.
    if (!manager.answers) {
        if (m_sessionBus.send(call))
            done(code);
        else
            logindInstead(code, manager.service + QStringLiteral(" could not be sent the call"));
        return;
    }
    // It may answer only once the user has dealt with its dialog: no time-out.
    send(
        PowerPeer::SessionManager, call, noTimeout,
        [this, code](const QDBusMessage &) { done(code); },
        [this, code, manager, calls, index](const CallFailure &failure) {
            // Only an unknown method moves on to the next call, since the manager then did
            // nothing. With two calls, index 0 leads to index 1; there 1 + 1 < 2 is false, so a
            // second unknown method goes to logind.
            if (failure.errorName == unknownMethod && index + 1 < calls.size())
                callInTurn(code, manager, calls, index + 1);
            else if (failure.sent && unansweredAfterSending(failure.errorName))
                // It had the call and may be ending the session: logind now could cut that short.
                fail(code, PowerPeer::SessionManager, failure);
            else
                logindInstead(code, failure.why);
        });
}

// Not a failure yet: the request stays under way and the user is told nothing unless logind fails
// too.
void DbusPower::logindInstead(Code code, const QString &why) {
    qCInfo(lcPower, "power action %d: %s; asking logind", int(code), qUtf8Printable(why));
    callLogind(code);
}

// A manager that is present has the last word here: if its call fails the request fails, with no
// second try through logind as in callInTurn().
void DbusPower::logOff() {
    m_sessionManagersOnBus->whenKnown([this](const BusNameWatch::Owned &owned) {
        const auto manager =
            owned.known ? presentSessionManager(m_sessionManagers, owned.names) : std::nullopt;
        // No answer about the names in time counts the same as no manager.
        if (!manager) {
            terminateOwnLogindSession();
            return;
        }
        const QDBusMessage call = sessionManagerCall(*manager, manager->logOff);
        if (manager->answers) {
            sendLast(PowerPeer::SessionManager, call, Code::LogOff);
            return;
        }
        // The error name given on failure makes reasonForUser() tell the user that the session bus
        // cannot be reached.
        if (m_sessionBus.send(call))
            done(Code::LogOff);
        else
            fail(Code::LogOff, PowerPeer::SessionManager,
                 {manager->service + QStringLiteral(" could not be sent the call"), disconnected,
                  false});
    });
}

// Takes two calls: the manager object turns our process id into the path of a session object, and
// Terminate goes to that path. A failure of either ends the request.
void DbusPower::terminateOwnLogindSession() {
    QDBusMessage getSession = QDBusMessage::createMethodCall(
        logindService, logindPath, logindManager, QStringLiteral("GetSessionByPID"));
    getSession << uint(getpid());
    send(
        PowerPeer::System, getSession, noTimeout,
        [this](const QDBusMessage &reply) {
            const auto session = qvariant_cast<QDBusObjectPath>(reply.arguments().value(0));
            const QDBusMessage terminate = QDBusMessage::createMethodCall(
                logindService, session.path(), QStringLiteral("org.freedesktop.login1.Session"),
                QStringLiteral("Terminate"));
            sendLast(PowerPeer::System, terminate, Code::LogOff);
        },
        [this](const CallFailure &failure) { fail(Code::LogOff, PowerPeer::System, failure); });
}

// Asking for the system bus may open a new connection; the session bus is replaced only by
// useSessionBus().
QDBusConnection DbusPower::busOf(PowerPeer peer) {
    return peer == PowerPeer::System ? m_systemBus->connection() : m_sessionBus;
}

// The handlers may run before this returns, when the bus is gone or the call comes back finished,
// so callers must have their state ready beforehand.
void DbusPower::send(PowerPeer peer, const QDBusMessage &call, int timeoutMs, ReplyHandler onReply,
                     FailureHandler onFailure) {
    // Fetched once, so that the check and the call below use the same connection.
    const QDBusConnection bus = busOf(peer);
    const QString busName =
        peer == PowerPeer::System ? QStringLiteral("system") : QStringLiteral("session");
    // A bus that is gone takes calls without ever answering them.
    if (!bus.isConnected()) {
        const QDBusError error = bus.lastError();
        onFailure({QStringLiteral("no %1 bus: %2")
                       .arg(busName, error.isValid() ? error.message()
                                                     : QStringLiteral("the connection was lost")),
                   disconnected, false});
        return;
    }
    const QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
    // Keeps the call itself so that a failure can name its interface and method in the log.
    auto handle = [onReply = std::move(onReply), onFailure = std::move(onFailure),
                   call](const QDBusPendingCall &finished, bool sent) {
        if (finished.isError()) {
            const QDBusError error = finished.error();
            onFailure({QStringLiteral("%1.%2 failed: %3: %4")
                           .arg(call.interface(), call.member(), error.name(), error.message()),
                       error.name(), sent});
        } else {
            onReply(finished.reply());
        }
    };
    // A call that could not be sent comes back already finished and never signals it.
    if (pending.isFinished()) {
        handle(pending, false);
        return;
    }
    // Owned by this object, so destroying it also drops the calls still waiting and no handler
    // runs on a dead object.
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [handle = std::move(handle)](QDBusPendingCallWatcher *finished) {
                // Deleted later because the watcher is still emitting the signal that led here.
                finished->deleteLater();
                handle(*finished, true);
            });
}

void DbusPower::sendLast(PowerPeer peer, const QDBusMessage &call, Code code) {
    send(
        peer, call, noTimeout, [this, code](const QDBusMessage &) { done(code); },
        [this, code, peer](const CallFailure &failure) { fail(code, peer, failure); });
}

// Ends the action whether it succeeded or failed; fail() passes through here too.
void DbusPower::done(Code code) {
    perCode(code).underWay = false;
}

void DbusPower::fail(Code code, PowerPeer peer, const CallFailure &failure) {
    if (perCode(code).warnings.admit())
        qCWarning(lcPower, "power action %d: %s", int(code), qUtf8Printable(failure.why));
    // Freed before the report, so that a listener asking for the same code again is not turned
    // away as under way.
    done(code);
    reportFailure(code, reasonForUser(code, peer, failure.errorName));
}

} // namespace platform
