#pragma once

#include "platform/sound.h"

#include <QList>
#include <QPair>

#include <cstdint>

class QThread;

namespace platform {

class Clock;
class SoundPlayer;

// MP3 files decoded with libmpg123 and played through Qt Multimedia's audio sink to the desktop's
// sound server, on a thread of their own: neither decoding nor a slow server holds up the user
// interface, and a busy user interface does not starve the sound.
//
// Callers repeat a request on every tick of a second: a request equal to one made before in the
// same wall-clock second is dropped here, before it reaches the sound thread, even when the sound
// it started has ended since. What any other request does to the sound is SoundPlayer's choice.
class Mpg123Sound final : public Sound {
public:
    // How long the destructor waits for the sound thread to let go of the sound server.
    static constexpr int shutdownWaitMs = 2000;

    explicit Mpg123Sound(Clock &clock);
    ~Mpg123Sound() override;

    void play(int count, const QString &path) override;
    void stop() override;

private:
    Clock &m_clock;
    // Plain pointers: a thread stuck in the sound server is left behind at exit, not destroyed.
    QThread *m_thread;
    SoundPlayer *m_player;
    std::int64_t m_requestSecond = 0;
    QList<QPair<int, QString>> m_requestsThisSecond;
};

} // namespace platform
