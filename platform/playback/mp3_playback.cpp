// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/playback/mp3_playback.h"

#include "platform/mpg123/mp3_decoder.h"
#include "platform/playback/decoded_passes.h"
#include "platform/playback/failure_reasons.h"

#include <QMetaObject>

namespace platform::playback {

Mp3Playback::Mp3Playback() = default;

Mp3Playback::~Mp3Playback() {
    // Work already on the player's thread (a stop just posted, a sound being opened) reaches the
    // player through m_player: it must still point at the player while that thread ends.
    if (m_player)
        m_player->finish();
}

// Only checks and numbers the request here; the file is opened in start(), on the player's thread,
// so that a slow disk does not hold up the caller.
void Mp3Playback::play(int count, const QString &path) {
    if (!m_recent.admit(count, path))
        return;
    const int passes = count == once ? 1 : count;
    if (passes < 1)
        return;
    const quint64 request = ++m_lastRequest;
    if (!m_player)
        m_player = std::make_unique<pulse::PulsePlayer>(
            [this](pulse::PulsePlayer::Trouble trouble, const QString &, const QString &detail) {
                onTrouble(trouble, detail);
            });
    if (!m_player->isRunning()) {
        // This is not the player's thread, so told() is called directly instead of being queued
        // through tell().
        told(request, path, QStringLiteral("the sound thread cannot be started"),
             failure::noThread());
        return;
    }
    m_player->post([this, request, passes, path] { start(request, passes, path); });
}

void Mp3Playback::stop() {
    // An alarm stopped and set again in its second sounds again.
    m_recent.forgetExcept(once);
    if (m_player)
        m_player->post([this] {
            // Done in a posted job because start() uses m_sounding on the player's thread too;
            // that way the two need no lock.
            m_player->stop();
            m_sounding = nullptr;
        });
}

void Mp3Playback::start(quint64 request, int passes, const QString &path) {
    // m_sounding does not own the sound and may point to one the player has already let go. It
    // must be compared with playing() before it is followed.
    if (m_sounding && m_player->playing() == m_sounding && m_sounding->path() == path) {
        // No restart: the sound goes on from where it is.
        if (m_sounding->extendTo(passes, m_player->framesAhead()))
            m_player->resume();
        return;
    }
    mpg123::Mp3Decoder::Refusal refusal = mpg123::Mp3Decoder::Refusal::Unreadable;
    QString problem;
    std::unique_ptr<mpg123::Mp3Decoder> decoder = mpg123::Mp3Decoder::open(path, refusal, problem);
    // The player has not been touched yet, so a file that cannot be opened leaves the present
    // sound playing.
    if (!decoder) {
        tell(request, path, problem,
             refusal == mpg123::Mp3Decoder::Refusal::NotMpegAudio ? failure::notPlayable()
                                                                  : failure::unreadable());
        return;
    }
    auto sound = std::make_unique<DecodedPasses>(
        path, std::move(decoder), passes,
        [this, request, path](const QString &fault, const QString &failure) {
            tell(request, path, fault, failure);
        });
    // Set before the sound is moved into the player: afterwards `sound` is empty, and trouble that
    // arises during play() must already be told under this request and path.
    m_sounding = sound.get();
    m_soundingRequest = request;
    m_soundingPath = path;
    m_player->play(std::move(sound));
}

void Mp3Playback::onTrouble(pulse::PulsePlayer::Trouble trouble, const QString &detail) {
    switch (trouble) {
    case pulse::PulsePlayer::Trouble::NoServer:
        tell(m_soundingRequest, m_soundingPath, detail, failure::noServer());
        break;
    case pulse::PulsePlayer::Trouble::ServerRefused:
        tell(m_soundingRequest, m_soundingPath, detail, failure::serverRefused());
        break;
    case pulse::PulsePlayer::Trouble::ServerLost:
        // With an empty failure told() stops after the warning, and the user is not told.
        tell(m_soundingRequest, m_soundingPath, detail, QString());
        break;
    }
}

void Mp3Playback::tell(quint64 request, const QString &path, const QString &problem,
                       const QString &failure) {
    // The arguments are captured by value because the call runs after this method has returned. Qt
    // drops it if m_mainThread is destroyed first.
    QMetaObject::invokeMethod(
        &m_mainThread, [=] { told(request, path, problem, failure); }, Qt::QueuedConnection);
}

void Mp3Playback::told(quint64 request, const QString &path, const QString &problem,
                       const QString &failure) {
    m_warnings.warn(QStringLiteral("sound \"%1\": %2").arg(path, problem));
    // One request can run into several faults, such as damage in the file and then a failed
    // rewind. Each is passed to m_warnings, but only the first that has a failure text reaches
    // reportFailure().
    if (failure.isEmpty() || request == m_lastFailedRequest)
        return;
    m_lastFailedRequest = request;
    reportFailure(failure);
}

} // namespace platform::playback
