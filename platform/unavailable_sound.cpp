/*
 * Answers a request to play with a logged warning instead of sound, when m_warnings admits the
 * current second.
 */
#include "platform/unavailable_sound.h"

#include "platform/clock.h"

namespace platform {

void UnavailableSound::play(int count, const QString &path) {
    if (m_warnings.admit(m_clock.currentDateTime().toSecsSinceEpoch()))
        qCWarning(lcDoduvar, "no sound back-end: cannot play \"%s\" (count %d)",
                  qUtf8Printable(path), count);
}

} // namespace platform
