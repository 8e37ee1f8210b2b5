// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/power.h"

#include <QList>

class RecordingPower final : public platform::Power {
public:
    void request(Code code) override { requests.append(int(code)); }
    // What the back-end does when the system refuses or fails a request.
    void fail(Code code, const QString &reason) const { reportFailure(code, reason); }

    QList<int> requests;
};
