#pragma once

#include "platform/power.h"
#include "platform/qt/log.h"
#include "platform/qt/rate_limit.h"

#include <QDBusConnection>
#include <QObject>
#include <array>
#include <functional>

class QDBusMessage;

namespace platform {

struct SessionManager;
struct SessionManagerCall;

// Power actions over D-Bus, every call asynchronous.
// - 1 shut down, 2 restart: through the desktop's session manager found on the session bus, so
//   that the session's applications may save first; where GNOME's or MATE's says that nothing
//   holds the session open, or where none answers within a second, systemd-logind at once.
// - 3 log off: through the session manager, else the program's own logind session.
// - 4 sleep, 5 hibernate: logind.
// Repeated requests for one code make one call: none while the last one is still under way, and
// none within a real second of it. A refused or failed call is reported as a warning, at most once
// a second for each code, and each one in a failure report.
class DbusPower final : public QObject, public Power {
    Q_OBJECT

public:
    // How long a logind call may take before it counts as failed: the user interface never waits.
    static constexpr int callTimeoutMs = 30'000;
    // How long a session manager may take to answer before logind is asked instead.
    static constexpr int sessionManagerTimeoutMs = 1'000;

    DbusPower(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
              QObject *parent = nullptr);

    void request(Code code) override;

private:
    struct Bus {
        QDBusConnection connection;
        QString name;
    };
    using ReplyHandler = std::function<void(const QDBusMessage &reply)>;
    using FailureHandler = std::function<void(const QString &why, const QString &errorName)>;

    void callLogind(Code code);
    void endSessionThenPower(Code code);
    void askSessionManager(Code code, const SessionManager &manager);
    void callInTurn(Code code, const SessionManager &manager,
                    const QList<SessionManagerCall> &calls, int index);
    void logindInstead(Code code, const QString &why);
    void logOff();
    void terminateOwnLogindSession();

    void listSessionBusNames(int timeoutMs,
                             const std::function<void(const QStringList &names)> &onNames,
                             const FailureHandler &onFailure);
    // Sends `call` and hands on its reply or why it failed, never both and exactly once.
    void send(Bus &bus, const QDBusMessage &call, int timeoutMs, ReplyHandler onReply,
              FailureHandler onFailure);
    // Sends the last call of an action: when it is answered the action is done; if it fails, the
    // warning says why.
    void sendLast(Bus &bus, const QDBusMessage &call, Code code, int timeoutMs = callTimeoutMs);
    void done(Code code);
    // Says why on the log, and to the user through the failure report.
    void warn(Code code, const QString &what, const QString &errorName);

    struct PerCode {
        RateLimit calls{RateLimit::Policy::Drop};
        RateLimit warnings{RateLimit::Policy::Drop};
        bool underWay = false;
    };
    PerCode &perCode(Code code) { return m_perCode.at(std::size_t(code)); }

    Bus m_systemBus;
    Bus m_sessionBus;
    std::array<PerCode, std::size_t(Code::Hibernate) + 1> m_perCode;
};

} // namespace platform
