// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/power.h"

#include <QObject>
#include <functional>
#include <memory>

namespace platform {

// A power back-end that is made once the window is on the screen, or at the first request if that
// comes sooner: connecting to the buses takes round trips that need not come before the first
// frame. Requests go to it unchanged, and its failure reports come back through this one.
class DeferredPower final : public QObject, public Power {
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<Power>()>;

    explicit DeferredPower(Factory factory, QObject *parent = nullptr);
    ~DeferredPower() override;
    Q_DISABLE_COPY_MOVE(DeferredPower)

    void request(Code code) override;

private:
    Power &power();

    Factory m_factory;
    std::unique_ptr<Power> m_power;
};

} // namespace platform
