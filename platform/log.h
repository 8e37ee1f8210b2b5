#pragma once

#include <QLoggingCategory>

#include <cstdint>
#include <limits>

namespace platform {

// The program's log category. Only the platform layer writes to it: no handler reads a result.
Q_DECLARE_LOGGING_CATEGORY(lcDoduvar)

// Lets one thing through per wall-clock second.
class OncePerSecond {
public:
    bool admit(std::int64_t second) {
        if (second == m_last)
            return false;
        m_last = second;
        return true;
    }

private:
    std::int64_t m_last = std::numeric_limits<std::int64_t>::min();
};

} // namespace platform
