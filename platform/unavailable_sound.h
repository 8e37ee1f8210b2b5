#pragma once

#include "platform/log.h"
#include "platform/sound.h"

namespace platform {

class Clock;

// The sound service of a platform without a sound back-end: it says so rather than pretend.
class UnavailableSound final : public Sound {
public:
    explicit UnavailableSound(Clock &clock)
        : m_clock(clock) {}

    void play(int count, const QString &path) override;
    void stop() override {}

private:
    Clock &m_clock;
    OncePerSecond m_warnings;
};

} // namespace platform
