#pragma once

#include "platform/log.h"
#include "platform/power.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <functional>

class QDBusMessage;

namespace platform {

class Clock;

// Power actions over D-Bus: systemd-logind on the system bus for 1, 2, 4 and 5; for 3 (log off)
// the desktop's session manager found on the session bus, else the program's own logind session.
// Every call is asynchronous. Repeated requests for one code within a wall-clock second make one
// call. A refused or failed call is reported as a warning, at most once a second.
class DbusPower final : public QObject, public Power {
    Q_OBJECT

public:
    // How long a call may take before it counts as failed: the user interface never waits on it.
    static constexpr int callTimeoutMs = 30'000;

    DbusPower(Clock &clock, const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
              QObject *parent = nullptr);

    void request(int code) override;

private:
    using ReplyHandler = std::function<void(const QDBusMessage &reply)>;

    void callLogindManager(int code, const QString &method);
    void logOff();
    void logOffThroughSessionManager(const QStringList &namesOnBus);
    void terminateOwnLogindSession();
    void send(QDBusConnection &bus, const QDBusMessage &call, int code, ReplyHandler onReply = {});
    void warn(int code, const QString &what);
    std::int64_t currentSecond() const;

    Clock &m_clock;
    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    QHash<int, OncePerSecond> m_callsPerCode;
    OncePerSecond m_warnings;
};

} // namespace platform
