// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/playback/paced_warnings.h"
#include "platform/playback/recent_requests.h"
#include "platform/pulse/pulse_player.h"
#include "platform/sound.h"

#include <QObject>

#include <memory>

namespace platform::playback {

class DecodedPasses;

// The sound service of the sound module: MP3 files decoded (mpg123::Mp3Decoder) and played
// (pulse::PulsePlayer) on the player's thread, with the rules for the requests that come in.
//
// - A request repeated within a second of real time is dropped before it reaches the player's
//   thread (RecentRequests); after stop() any request is new.
// - A request for the file that sounds adds passes to it when it asks for more than are left (the
//   pass under way counts), and is ignored otherwise; any other request replaces the sound, once
//   its file has been opened. A count below 1 (but the chimes' `once`) plays nothing.
// - What went wrong is written on the log from the main thread, at most one warning a second;
//   a request that cannot be heard at all is reported once, with the reason in the user's words.
class Mp3Playback final : public Sound {
public:
    Mp3Playback();
    ~Mp3Playback() override;
    Q_DISABLE_COPY_MOVE(Mp3Playback)

    void play(int count, const QString &path) override;
    void stop() override;

private:
    // On the player's thread.
    void start(quint64 request, int passes, const QString &path);
    void onTrouble(pulse::PulsePlayer::Trouble trouble, const QString &detail);
    // From any thread: what went wrong with `request`, told on the main thread.
    void tell(quint64 request, const QString &path, const QString &problem, const QString &failure);
    // On the main thread.
    void told(quint64 request, const QString &path, const QString &problem, const QString &failure);

    // The main thread's end of what the player's thread tells; goes after the player.
    QObject m_mainThread;
    RecentRequests m_recent;
    PacedWarnings m_warnings;
    quint64 m_lastRequest = 0;
    quint64 m_lastFailedRequest = 0;

    // On the player's thread: the sound it was last handed, and its request.
    DecodedPasses *m_sounding = nullptr;
    quint64 m_soundingRequest = 0;
    QString m_soundingPath;
    // Made by the first request: until then there is no thread and no connection to the sound
    // server. Declared last, so that its thread ends first.
    std::unique_ptr<pulse::PulsePlayer> m_player;
};

} // namespace platform::playback
