// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// Runs `work` once the session bus answers, or at once where it has; nothing if `context` goes
// first.
using WhenSessionBusUp = std::function<void(QObject *context, std::function<void()> work)>;

// The session bus, connected to on a thread of its own from the start, so that a bus that is
// slow or does not answer at all holds up neither the window nor anything else. Until it has
// answered, the program's own session-bus work waits (whenUp); connection() is then a connection
// that is not connected, and asking it costs nothing.
//
// Qt's accessibility bridge connects to the session bus, and waits for it, while the first widget
// is built, and asks it where the accessibility bus is. Where the bus has not answered by
// `bridgeDeadline` after the start, the bridge is given an accessibility bus address of its own
// (AT_SPI_BUS_ADDRESS) that leads nowhere, so that it does not wait: a screen reader then does
// not reach the program for this run.
class SessionBusStart final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds bridgeDeadline{1'000};

    // Create after the application object: the connection starts at once.
    explicit SessionBusStart(QObject *parent = nullptr);
    ~SessionBusStart() override;
    Q_DISABLE_COPY_MOVE(SessionBusStart)

    // Waits until the bus has answered or the deadline has passed; then keeps Qt's accessibility
    // bridge off a bus that has not answered. Call before the first widget is made.
    void beforeFirstWidget();

    bool isUp() const;
    void whenUp(QObject *context, std::function<void()> work);
    WhenSessionBusUp whenUpFunction();
    // Qt's session bus connection once the bus is up, else one that is not connected.
    QDBusConnection connection() const;

signals:
    void up();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace platform
