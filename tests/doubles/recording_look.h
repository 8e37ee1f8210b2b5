// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "call_log.h"
#include "platform/look.h"

// Turns a style change into a line of text in the shared CallLog, so style code 3 is logged as
// "look 3"; the log must outlive this object.
class RecordingLook final : public platform::Look {
public:
    explicit RecordingLook(CallLog &log)
        : m_log(log) {}
    void apply(StyleCode styleCode) override {
        m_log.append(QStringLiteral("look %1").arg(int(styleCode)));
    }

private:
    CallLog &m_log;
};
