#pragma once

#include "platform/clock.h"

#include <QList>

// A clock that tells the time the test sets. Readings queued in `upcoming` are handed out one per
// call first.
class FakeClock final : public platform::Clock {
public:
    QDateTime currentDateTime() override {
        ++readings;
        if (!upcoming.isEmpty())
            now = upcoming.takeFirst();
        return now;
    }

    QDateTime now = QDateTime(QDate(2026, 12, 20), QTime(12, 0, 0));
    QList<QDateTime> upcoming;
    int readings = 0;
};
