#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <deque>
#include <memory>

struct pa_context;
struct pa_defer_event;
struct pa_mainloop_api;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;
struct timeval;

namespace platform {

class SoundPasses;

// Plays one sound at a time through the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service) with its own client library, on the library's own thread: neither decoding
// nor a slow server holds up the user interface, and a busy user interface does not starve the
// sound. All of the sound's state lives on that thread; play() and stop() only hand requests
// over, and return at once.
//
// The connection to the server is made at the first request and kept; a request that finds no
// good connection (no server yet, or the server went away since) makes a new one, so the sound
// comes back once the server is there. Between sounds there is no stream and nothing wakes up.
//
// Every fault is reported on the log as a warning: each fault of a sound once, and never more than
// one warning a second. A fault found within a second of the last warning is told once that second
// is over, not dropped.
class PulsePlayer {
public:
    // How much decoded sound the server holds ahead of what is heard. stop() and a new file do
    // not wait for it: the server drops what it holds.
    static constexpr int bufferMs = 250;

    PulsePlayer();
    ~PulsePlayer();
    Q_DISABLE_COPY_MOVE(PulsePlayer)

    // A request for the file that sounds adds passes to it when it asks for more than are left
    // (the pass under way counts), and is ignored otherwise; any other request replaces the
    // sound, once its file has been opened. `passes` below 1 plays nothing.
    void play(int passes, const QString &path);
    void stop();

private:
    struct Request {
        int passes; // 0: stop
        QString path;
    };

    void post(Request request);
    void takeRequests();
    void start(int passes, const QString &path);
    bool connectServer(QString &problem);
    void connectStream();
    void endSound();
    void feed(size_t bytes);
    void warn(const QString &path, const QString &problem);
    void writeWarning(const QString &warning);
    void disconnectServer();

    static void onWake(pa_mainloop_api *, pa_defer_event *, void *player);
    static void onContextState(pa_context *, void *player);
    static void onStreamState(pa_stream *, void *player);
    static void onWritable(pa_stream *, size_t bytes, void *player);
    static void onDrained(pa_stream *, int success, void *player);
    static void onWarningDue(pa_mainloop_api *, pa_time_event *, const struct timeval *,
                             void *player);

    pa_threaded_mainloop *m_loop; // null when its thread could not be started
    pa_defer_event *m_wake = nullptr;
    // Guarded by the main loop's lock; taken on its thread.
    std::deque<Request> m_requests;

    // On the main loop's thread only.
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    bool m_streamPlaying = false;
    bool m_draining = false;
    std::unique_ptr<SoundPasses> m_sound;
    QElapsedTimer m_sinceWarning;
    QStringList m_laterWarnings;
    pa_time_event *m_warningDue = nullptr;
};

} // namespace platform
