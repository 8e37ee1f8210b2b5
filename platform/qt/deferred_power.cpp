// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/deferred_power.h"

#include "platform/qt/after_first_frame.h"

namespace platform {

// Makes the real back-end at the first call of power(), whether a request or the first-frame
// callback gets there first, and keeps it in m_power, so that later calls reuse it without running
// the factory again.
DeferredPower::DeferredPower(Factory factory, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory)) {
    afterFirstFrame(this, [this] { power(); });
}

DeferredPower::~DeferredPower() = default;

void DeferredPower::request(Code code) {
    power().request(code);
}

Power &DeferredPower::power() {
    if (!m_power) {
        m_power = m_factory();
        m_power->setFailureReport(
            [this](Code code, const QString &reason) { reportFailure(code, reason); });
    }
    return *m_power;
}

} // namespace platform
