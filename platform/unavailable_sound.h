#pragma once

#include "platform/log.h"
#include "platform/sound.h"

namespace platform {

// The sound service of a platform without a sound back-end, or whose back-end cannot be loaded:
// it says so, at most once a second, rather than pretend.
class UnavailableSound final : public Sound {
public:
    explicit UnavailableSound(const QString &reason = QStringLiteral("no sound back-end"))
        : m_reason(reason) {}

    void play(int count, const QString &path) override;
    void stop() override {}

private:
    const QString m_reason;
    OncePerSecond m_warnings;
};

} // namespace platform
