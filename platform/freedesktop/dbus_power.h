// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/freedesktop/bus_name_watch.h"
#include "platform/freedesktop/power_failure_reasons.h"
#include "platform/freedesktop/reconnecting_bus.h"
#include "platform/freedesktop/session_managers.h"
#include "platform/power.h"
#include "platform/qt/log.h"
#include "platform/qt/rate_limit.h"

#include <QDBusConnection>
#include <QObject>
#include <array>
#include <functional>
#include <limits>
#include <memory>

class QDBusMessage;

namespace platform {

// Power actions over D-Bus, every call asynchronous.
// - 1 shut down, 2 restart: through the desktop's session manager present on the session bus, so
//   that the session's applications may save first; where GNOME's or MATE's says that nothing
//   holds the session open, or where there is none, systemd-logind at once. Once a session
//   manager has been sent the call, its answer, however late, decides: logind is asked instead
//   only when it answers with an error, or when the question whether it is there (or, for GNOME
//   and MATE, whether anything holds the session open) goes unanswered for a second.
// - 3 log off: through the session manager, else the program's own logind session.
// - 4 sleep, 5 hibernate: logind.
// Which session manager is present is known ahead (the session bus is watched from the start), so
// a request makes its call at once. A call waits for its answer as long as the system takes (a
// password dialog, "some applications are busy"), and the system bus is connected to again once it
// was lost. Repeated requests for one code make one call: none while the last one is still under
// way, and none within a real second of it. A refused or failed request is reported as a warning,
// at most once a second for each code, and each one in a failure report.
class DbusPower final : public QObject, public Power {
    Q_OBJECT

public:
    // How long the bus may take to say which session manager is present, and GNOME's or MATE's to
    // say whether an application holds the session open, before logind is asked instead.
    static constexpr int questionTimeoutMs = 1'000;
    // libdbus's "no time-out": a power call is never given up by the client.
    static constexpr int noTimeout = std::numeric_limits<int>::max();

    // On the system bus that `connectSystemBus` reaches, connected to again when lost.
    DbusPower(ReconnectingBus::Connect connectSystemBus, const QDBusConnection &sessionBus,
              QObject *parent = nullptr);
    // On a system bus connection made elsewhere, used as it is.
    DbusPower(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
              QObject *parent = nullptr);
    ~DbusPower() override;
    Q_DISABLE_COPY_MOVE(DbusPower)

    void request(Code code) override;
    // The session bus, where the one given at the start was not connected (it had not answered
    // yet): the session managers are watched on it from now on.
    void useSessionBus(const QDBusConnection &sessionBus);

private:
    // Why a call came to nothing.
    struct CallFailure {
        QString why;       // for the log
        QString errorName; // the D-Bus error
        bool sent = false; // whether the call left: then the peer may have acted on it
    };
    using ReplyHandler = std::function<void(const QDBusMessage &reply)>;
    using FailureHandler = std::function<void(const CallFailure &failure)>;

    DbusPower(std::unique_ptr<ReconnectingBus> systemBus, const QDBusConnection &sessionBus,
              QObject *parent);

    void callLogind(Code code);
    void endSessionThenPower(Code code);
    void askSessionManager(Code code, const SessionManager &manager);
    void callInTurn(Code code, const SessionManager &manager,
                    const QList<SessionManagerCall> &calls, int index);
    void logindInstead(Code code, const QString &why);
    void logOff();
    void terminateOwnLogindSession();

    QDBusConnection busOf(PowerPeer peer);
    // Sends `call` and hands on its reply or why it failed, never both and exactly once.
    void send(PowerPeer peer, const QDBusMessage &call, int timeoutMs, ReplyHandler onReply,
              FailureHandler onFailure);
    // Sends the last call of an action: when it is answered the action is done; if it fails, the
    // request has failed.
    void sendLast(PowerPeer peer, const QDBusMessage &call, Code code);
    void done(Code code);
    // The request for `code` came to nothing: said on the log, to the user through the failure
    // report, and the code is free for the next request.
    void fail(Code code, PowerPeer peer, const CallFailure &failure);

    struct PerCode {
        RateLimit calls{RateLimit::Policy::Drop};
        RateLimit warnings{RateLimit::Policy::Drop};
        bool underWay = false;
    };
    PerCode &perCode(Code code) { return m_perCode.at(std::size_t(code)); }

    std::unique_ptr<ReconnectingBus> m_systemBus;
    QDBusConnection m_sessionBus;
    const QList<SessionManager> m_sessionManagers;
    std::unique_ptr<BusNameWatch> m_sessionManagersOnBus;
    std::array<PerCode, std::size_t(Code::Hibernate) + 1> m_perCode;
};

} // namespace platform
