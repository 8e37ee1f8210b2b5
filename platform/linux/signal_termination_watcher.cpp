// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/signal_termination_watcher.h"

#include "platform/qt/log.h"

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

namespace {

// Blocking and the signalfd both take their set from here. A signal that was only blocked would
// stay pending with nobody reading it; one that was only in the signalfd would still take its
// default action and end the process.
sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

void SignalTerminationWatcher::blockTerminationSignals() {
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SignalTerminationWatcher::SignalTerminationWatcher(QObject *parent)
    : TerminationWatcher(parent)
    , m_fd([] {
        const sigset_t set = terminationSignals();
        return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    }()) {
    if (!m_fd.isValid()) {
        qCWarning(lcTermination,
                  "signalfd failed: termination signals end the program without clean-up");
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info{};
        // The descriptor is non-blocking, so read() fails once nothing is pending and the loop
        // ends. SIGTERM and SIGINT both pending at this point give one terminationRequested(), not
        // two.
        while (read(m_fd.get(), &info, sizeof info) == sizeof info) {
        }
        emit terminationRequested();
    });
}

SignalTerminationWatcher::~SignalTerminationWatcher() = default;

} // namespace platform
