#include "platform/qt/wall_clock.h"

#include <chrono>

namespace platform {

QDateTime WallClock::currentDateTime() {
    using namespace std::chrono;
    const std::int64_t second =
        duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    if (second != m_convertedSecond) {
        m_convertedSecond = second;
        m_converted = QDateTime::fromSecsSinceEpoch(second);
    }
    return m_converted;
}

} // namespace platform
