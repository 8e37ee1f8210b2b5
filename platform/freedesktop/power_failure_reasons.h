// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/power.h"

#include <QString>

namespace platform {

// Who did not carry out a power request.
enum class PowerPeer {
    System,         // systemd-logind on the system bus
    SessionManager, // the desktop's session manager on the session bus
};

// Why a power request was not carried out, in words for the user, from the name of the D-Bus
// error that ended it.
QString reasonForUser(Power::Code code, PowerPeer peer, const QString &errorName);

} // namespace platform
