// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/clock_texts.h"

namespace schedule {

QString clockText(const QTime &time) {
    return time.toString(QStringLiteral("HH时mm分ss秒"));
}

QString dateTimeLine(const QDateTime &dateTime) {
    return QStringLiteral("北京时间：") +
           dateTime.toString(QStringLiteral("yyyy年M月d日 HH:mm:ss"));
}

} // namespace schedule
