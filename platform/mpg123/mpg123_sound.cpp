/*
 * Plays a file a requested number of times through a PulsePlayer, which is made at the first
 * request with something to play; a request repeating a count and path already asked for in the
 * same wall-clock second is dropped.
 */
#include "platform/mpg123/mpg123_sound.h"

#include "platform/clock.h"
#include "platform/pulse/pulse_player.h"

#include <QDateTime>

namespace platform {

Mpg123Sound::Mpg123Sound(Clock &clock)
    : m_clock(clock) {}

Mpg123Sound::~Mpg123Sound() = default;

void Mpg123Sound::play(int count, const QString &path) {
    const std::int64_t second = m_clock.currentDateTime().toSecsSinceEpoch();
    if (second != m_requestSecond) {
        m_requestSecond = second;
        m_requestsThisSecond.clear();
    }
    const QPair<int, QString> request(count, path);
    if (m_requestsThisSecond.contains(request))
        return;
    m_requestsThisSecond.append(request);
    // `once` stands for a single pass; any other count below 1 plays nothing.
    const int passes = count == once ? 1 : count;
    if (passes < 1)
        return;
    if (!m_player)
        m_player = std::make_unique<PulsePlayer>();
    m_player->play(passes, path);
}

void Mpg123Sound::stop() {
    if (m_player)
        m_player->stop();
}

} // namespace platform
