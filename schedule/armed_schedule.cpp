// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule/armed_schedule.h"

#include "schedule/action_modes.h"
#include "ui/main_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace schedule {

namespace {

constexpr int secondsPerDay = 24 * 60 * 60;

// The number of the two digits at `at`, or -1.
int twoDigits(const QString &text, int at) {
    const QChar tens = text.at(at);
    const QChar ones = text.at(at + 1);
    // isDigit() also accepts digits of other scripts, such as full-width ones; the bound at '9'
    // leaves only ASCII, which the subtraction below needs.
    if (!tens.isDigit() || !ones.isDigit() || tens.unicode() > '9' || ones.unicode() > '9')
        return -1;
    return (tens.unicode() - '0') * 10 + (ones.unicode() - '0');
}

} // namespace

// The controls are the only record of an armed schedule: the caption 取消 on 按钮1 means armed, so
// changing that text disarms it for callers.
std::optional<ArmedSchedule> armedSchedule(const ui::MainWindow &window) {
    if (window.按钮1->text() != QStringLiteral("取消"))
        return std::nullopt;
    ArmedSchedule armed;
    armed.setTime = window.编辑框7->text();
    armed.setSecond = secondOfDay(armed.setTime);
    if (armed.setSecond < 0)
        return std::nullopt;
    for (const QRadioButton *mode : window.actionModes()) {
        if (!mode->isChecked())
            continue;
        armed.modeWord = mode->text();
        // Stays empty for a mode without a power action, which still counts as armed.
        armed.power = powerCodeOf(window, mode);
        return armed;
    }
    return std::nullopt;
}

int secondOfDay(const QString &clockText) {
    // The length is tested first because at() needs a valid index, here and in twoDigits().
    if (clockText.size() != 9 || clockText.at(2) != QChar(u'时') ||
        clockText.at(5) != QChar(u'分') || clockText.at(8) != QChar(u'秒'))
        return -1;
    const int hour = twoDigits(clockText, 0);
    const int minute = twoDigits(clockText, 3);
    const int second = twoDigits(clockText, 6);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return -1;
    // 07时05分09秒 gives (7 * 60 + 5) * 60 + 9 = 25509.
    return (hour * 60 + minute) * 60 + second;
}

int secondsUntil(const QString &now, int setSecond) {
    const int current = secondOfDay(now);
    if (current < 0)
        return -1;
    // Adding a day before the remainder carries the count past midnight: from 86370 (23:59:30) to
    // 10 it is 40, and equal times give 0.
    return (setSecond - current + secondsPerDay) % secondsPerDay;
}

} // namespace schedule
