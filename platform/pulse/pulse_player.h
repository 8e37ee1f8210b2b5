// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pulse/pcm_source.h"

#include <pulse/mainloop-api.h>

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

namespace platform::pulse {

// Plays one sound at a time through the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service) with its own client library, on the library's own thread: neither making
// the sound nor a slow server holds up the caller, and a busy caller does not starve the sound.
//
// Other threads only post() work to that thread, which never waits for the thread's own work: the
// thread is woken through a descriptor of its own, and the queue's lock is held only to take
// the queue. Everything else is called on the player's thread (from posted work).
//
// The connection to the server is made when a sound starts and kept. While a sound has more to
// come and the server is not there (not yet, or gone since), the player looks for it twice a
// second, and the sound goes on in silence meanwhile, so that it is heard again, where it should
// be by then, within a second of the server's return. Between sounds nothing wakes up.
class PulsePlayer {
public:
    // What went wrong, for the one who asked for the sound.
    enum class Trouble {
        NoServer,      // no sound server for a few seconds since the sound started
        ServerRefused, // the server did not take the sound
        ServerLost,    // the server went away while the sound played: it is looked for again
    };
    // Called on the player's thread, with the sound's name and the details for the log.
    using TroubleReport = std::function<void(Trouble, const QString &name, const QString &detail)>;
    using Work = std::function<void()>;

    // How much sound the server holds ahead of what is heard, and how much it asks for at a time.
    // The player's thread wakes for each request, and again as the server lets go of each block of
    // shared memory that a request was written in (up to 64 KiB, about 0.37 s of CD stereo): one
    // request a second makes 3 to 4 wakes a second. What is left over, bufferMs - 2 requestMs, is
    // the latency the server gives its output for the sound: a second, so that the output need not
    // wake often either. stop() and a new sound do not wait for any of it: the server drops what
    // it holds.
    static constexpr int bufferMs = 3000;
    static constexpr int requestMs = 1000;
    // How long a sound may wait for a server before that is reported.
    static constexpr int noServerReportMs = 3000;

    explicit PulsePlayer(TroubleReport report);
    ~PulsePlayer();
    Q_DISABLE_COPY_MOVE(PulsePlayer)

    // Ends the player's thread, dropping whatever is posted and not yet run; the player plays
    // nothing more. Work that reaches the player through its owner can rely on the owner's
    // pointer until this returns.
    void finish();

    // False when the player's thread could not be started: post() does nothing then.
    bool isRunning() const { return m_loop != nullptr; }
    // From any thread: runs `work` on the player's thread, in the order posted.
    void post(Work work);

    // On the player's thread only.
    // Plays `source` in place of whatever plays.
    void play(std::unique_ptr<PcmSource> source);
    // What plays, until the server has played the last of it; or null.
    PcmSource *playing() const { return m_source.get(); }
    // How much of what the source made is still to be heard, in frames: the server holds up to
    // bufferMs of it.
    qint64 framesAhead() const;
    // After a finished source was given more to make: the player asks for it again.
    void resume();
    void stop();

private:
    void takeWork();
    bool connectServer();
    void disconnectServer();
    void connectStream();
    void dropStream();
    void feed();
    void feedSoon();
    void keepLooking();
    void stopLooking();
    void report(Trouble trouble, const QString &detail);

    static void onWorkPosted(pa_mainloop_api *, pa_io_event *, int fd, pa_io_event_flags_t,
                             void *player);
    static void onFeedDue(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *player);
    static void onLookAgain(pa_mainloop_api *, pa_time_event *, const struct timeval *,
                            void *player);
    static void onContextState(pa_context *, void *player);
    static void onStreamState(pa_stream *, void *player);
    static void onWritable(pa_stream *, size_t bytes, void *player);
    static void onDrained(pa_stream *, int success, void *player);

    const TroubleReport m_report;
    pa_threaded_mainloop *m_loop; // null when its thread could not be started
    int m_wakeFd = -1;
    pa_io_event *m_wakeWatch = nullptr;
    std::mutex m_workLock;
    std::vector<Work> m_work; // guarded by m_workLock

    // On the player's thread only.
    pa_time_event *m_feedDue = nullptr;
    pa_time_event *m_lookAgain = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    bool m_streamPlaying = false;
    bool m_draining = false;
    pa_operation *m_drain = nullptr;
    qint64 m_framesWritten = 0; // to the stream there is
    QElapsedTimer m_sinceFirstWrite;
    std::unique_ptr<PcmSource> m_source;
    bool m_sourceHeard = false;      // it had a stream at the server
    bool m_noServerReported = false; // for this source
    QElapsedTimer m_sinceSourceStarted;
    QElapsedTimer m_sinceSilentStep;
    std::vector<char> m_silentBuffer;
};

} // namespace platform::pulse
