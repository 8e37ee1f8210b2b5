// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace schedule {

// The clock text of a time of day: "07时05分09秒".
QString clockText(const QTime &time);
// The date-time line: "北京时间：2026年12月20日 22:30:00".
QString dateTimeLine(const QDateTime &dateTime);

} // namespace schedule
