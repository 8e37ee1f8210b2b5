#pragma once

#include <QDateTime>

namespace platform {

// The wall clock, in the machine's local time.
class Clock {
public:
    virtual ~Clock() = default;
    // The current local date-time, to the second.
    virtual QDateTime currentDateTime() = 0;
};

} // namespace platform
