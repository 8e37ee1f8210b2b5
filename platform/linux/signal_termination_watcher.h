#pragma once

#include "platform/termination.h"

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGINT and SIGHUP read from a signalfd on the event loop. The signals must have been
// blocked in every thread, which blockTerminationSignals() does when called before any thread
// starts.
class SignalTerminationWatcher final : public TerminationWatcher {
    Q_OBJECT

public:
    static void blockTerminationSignals();

    explicit SignalTerminationWatcher(QObject *parent = nullptr);
    ~SignalTerminationWatcher() override;

private:
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
