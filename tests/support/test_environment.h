// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

// Tests that talk to D-Bus run only against the buses the test environment started: never a real
// system bus, so no test can reach a real power action.
#define REQUIRE_TEST_BUSES()                                                                       \
    do {                                                                                           \
        if (qgetenv("DODUVAR_TEST_ENV") != "1")                                                    \
            QSKIP("needs the test environment: run scripts/test");                                 \
        const QByteArray systemBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");                           \
        if (systemBus.isEmpty() || systemBus != qgetenv("DODUVAR_TEST_SYSTEM_BUS"))                \
            QFAIL("refusing to run: the system bus is not the test environment's own");            \
    } while (false)
