#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>

namespace platform {

// The program's log category. Only the platform layer writes to it: no handler reads a result.
Q_DECLARE_LOGGING_CATEGORY(lcDoduvar)

// Lets one thing through a second of real (monotonic) time: what comes less than a second after
// the last one let through is held back, whatever the wall clock does meanwhile.
class OncePerSecond {
public:
    bool admit() {
        if (m_lastAdmitted.isValid() && m_lastAdmitted.elapsed() < 1000)
            return false;
        m_lastAdmitted.start();
        return true;
    }

private:
    QElapsedTimer m_lastAdmitted;
};

} // namespace platform
