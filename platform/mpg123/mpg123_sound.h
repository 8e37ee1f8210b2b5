#pragma once

#include "platform/sound.h"

#include <QList>
#include <QPair>

#include <cstdint>
#include <memory>

namespace platform {

class Clock;
class PulsePlayer;

// MP3 files decoded with libmpg123 and played through the desktop's sound server (PulsePlayer).
//
// Callers repeat a request on every tick of a second: a request equal to one made before in the
// same wall-clock second is dropped here, before it reaches the sound thread, even when the sound
// it started has ended since. What any other request does to the sound is PulsePlayer's choice.
class Mpg123Sound final : public Sound {
public:
    explicit Mpg123Sound(Clock &clock);
    ~Mpg123Sound() override;
    Q_DISABLE_COPY_MOVE(Mpg123Sound)

    void play(int count, const QString &path) override;
    void stop() override;

private:
    Clock &m_clock;
    // Made by the first request: until then there is no sound thread and no connection to the
    // sound server.
    std::unique_ptr<PulsePlayer> m_player;
    std::int64_t m_requestSecond = 0;
    QList<QPair<int, QString>> m_requestsThisSecond;
};

} // namespace platform
