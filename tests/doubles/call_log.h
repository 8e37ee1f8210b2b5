// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The calls that the doubles received, in order, for tests of handler order.
using CallLog = QStringList;
