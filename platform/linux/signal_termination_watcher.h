// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/unique_fd.h"
#include "platform/termination.h"

#include <QSocketNotifier>
#include <memory>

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
    Q_DISABLE_COPY_MOVE(SignalTerminationWatcher)

private:
    UniqueFd m_fd;
    // Declared after the descriptor, so it goes before the descriptor is closed.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace platform
