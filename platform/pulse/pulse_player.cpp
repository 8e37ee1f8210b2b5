// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pulse/pulse_player.h"

#include <QGuiApplication>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <csignal>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform::pulse {

namespace {

// Holds the main loop's lock for as long as it exists.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop *loop)
        : m_loop(loop) {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    Q_DISABLE_COPY_MOVE(LoopLock)

private:
    pa_threaded_mainloop *m_loop;
};

QString serverError(pa_context *context) {
    return QString::fromUtf8(pa_strerror(pa_context_errno(context)));
}

// How much sound one turn of the player's loop makes: the first one small, so that the sound is
// heard at once, then what the server asks for at a time, so that each block handed to the server
// is one message each way. A stop posted meanwhile waits for no more than one turn (a few ms of
// decoding, or the decoder's share of work on junk).
constexpr int firstStepMs = 50;
constexpr int feedStepMs = PulsePlayer::requestMs;
// How often the player looks for a missing server while a sound waits for it.
constexpr int lookAgainMs = 500;

size_t bytesFor(int ms, const PcmFormat &format) {
    return size_t(qint64(format.sampleRate) * ms / 1000) * size_t(format.bytesPerFrame());
}

} // namespace

PulsePlayer::PulsePlayer(TroubleReport report)
    : m_report(std::move(report))
    , m_loop(pa_threaded_mainloop_new())
    , m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    Q_CHECK_PTR(m_loop);
    pa_threaded_mainloop_set_name(m_loop, "doduvar-sound");
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    if (m_wakeFd >= 0) {
        m_wakeWatch =
            api->io_new(api, m_wakeFd, PA_IO_EVENT_INPUT, &PulsePlayer::onWorkPosted, this);
        m_feedDue = api->time_new(api, nullptr, &PulsePlayer::onFeedDue, this);
        // The server going away mid-write must be an error for the write, not SIGPIPE for the
        // program: the player's thread, which does all its I/O, starts with SIGPIPE blocked.
        sigset_t pipe{};
        sigset_t before{};
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &before);
        const bool started = pa_threaded_mainloop_start(m_loop) >= 0;
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (started)
            return;
    }
    // No thread to be had: the events go with the loop.
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

PulsePlayer::~PulsePlayer() {
    finish();
}

void PulsePlayer::finish() {
    if (m_loop) {
        {
            LoopLock lock(m_loop);
            stop();
            disconnectServer();
            pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
            api->io_free(m_wakeWatch);
            api->time_free(m_feedDue);
        }
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_wakeFd = -1;
}

void PulsePlayer::post(Work work) {
    if (!m_loop)
        return;
    {
        const std::lock_guard<std::mutex> guard(m_workLock);
        m_work.push_back(std::move(work));
    }
    const eventfd_t one = 1;
    // Fails only when the counter is full, and then the thread is woken anyway.
    [[maybe_unused]] const int written = ::eventfd_write(m_wakeFd, one);
}

void PulsePlayer::onWorkPosted(pa_mainloop_api *, pa_io_event *, int fd, pa_io_event_flags_t,
                               void *player) {
    eventfd_t count = 0;
    [[maybe_unused]] const int read = ::eventfd_read(fd, &count);
    static_cast<PulsePlayer *>(player)->takeWork();
}

void PulsePlayer::takeWork() {
    std::vector<Work> work;
    {
        const std::lock_guard<std::mutex> guard(m_workLock);
        work.swap(m_work);
    }
    for (const Work &step : work)
        step();
}

void PulsePlayer::play(std::unique_ptr<PcmSource> source) {
    stop();
    m_source = std::move(source);
    m_sourceHeard = false;
    m_noServerReported = false;
    m_sinceSourceStarted.start();
    if (!connectServer()) {
        keepLooking();
        return;
    }
    // Otherwise onContextState() connects the stream once the server has answered.
    if (pa_context_get_state(m_context) == PA_CONTEXT_READY)
        connectStream();
}

qint64 PulsePlayer::framesAhead() const {
    if (!m_source || !m_sinceFirstWrite.isValid())
        return 0;
    // The server plays on from the first write, at the source's rate.
    const qint64 played = m_sinceFirstWrite.elapsed() * m_source->format().sampleRate / 1000;
    return std::max<qint64>(0, m_framesWritten - played);
}

void PulsePlayer::resume() {
    if (!m_draining)
        return;
    if (m_drain) {
        pa_operation_cancel(m_drain);
        pa_operation_unref(m_drain);
        m_drain = nullptr;
    }
    m_draining = false;
    feedSoon();
}

void PulsePlayer::stop() {
    dropStream();
    stopLooking();
    m_source.reset();
}

bool PulsePlayer::connectServer() {
    if (m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        return true;
    // None yet, or the server went away: look again.
    disconnectServer();
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Doduvar");
    // The id the program announced to the desktop: its desktop entry's where that is installed.
    const QByteArray applicationId = QGuiApplication::desktopFileName().toUtf8();
    if (!applicationId.isEmpty())
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, applicationId.constData());
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "doduvar");
    m_context =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Doduvar", properties);
    pa_proplist_free(properties);
    Q_CHECK_PTR(m_context);
    pa_context_set_state_callback(m_context, &PulsePlayer::onContextState, this);
    // The user's own client configuration decides whether a missing server is started.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0)
        return true;
    disconnectServer();
    return false;
}

void PulsePlayer::disconnectServer() {
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void PulsePlayer::connectStream() {
    const PcmFormat format = m_source->format();
    const pa_sample_spec spec{PA_SAMPLE_S16NE, uint32_t(format.sampleRate),
                              uint8_t(format.channels)};
    const QByteArray name = m_source->name().toUtf8();
    m_stream = pa_stream_new(m_context, name.constData(), &spec, nullptr);
    if (!m_stream) {
        report(Trouble::ServerRefused,
               QStringLiteral("the sound server did not take it: %1").arg(serverError(m_context)));
        m_source.reset();
        return;
    }
    pa_stream_set_state_callback(m_stream, &PulsePlayer::onStreamState, this);
    pa_stream_set_write_callback(m_stream, &PulsePlayer::onWritable, this);
    pa_buffer_attr buffer{};
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(bytesFor(bufferMs, format));
    // It is heard as soon as the first step is there, not once the whole buffer is.
    buffer.prebuf = uint32_t(bytesFor(firstStepMs / 2, format));
    buffer.minreq = uint32_t(bytesFor(requestMs, format));
    buffer.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(m_stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr,
                                   nullptr) < 0) {
        report(Trouble::ServerRefused,
               QStringLiteral("the sound server did not take it: %1").arg(serverError(m_context)));
        stop();
    }
}

void PulsePlayer::dropStream() {
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        // The server drops what it holds of the sound at once.
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_drain) {
        pa_operation_cancel(m_drain);
        pa_operation_unref(m_drain);
        m_drain = nullptr;
    }
    m_streamPlaying = false;
    m_draining = false;
    m_framesWritten = 0;
    m_sinceFirstWrite.invalidate();
    if (m_feedDue)
        pa_threaded_mainloop_get_api(m_loop)->time_restart(m_feedDue, nullptr);
}

void PulsePlayer::keepLooking() {
    if (m_lookAgain)
        return;
    m_sinceSilentStep.start();
    struct timeval due {};
    pa_timeval_add(pa_gettimeofday(&due), pa_usec_t(lookAgainMs) * PA_USEC_PER_MSEC);
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    m_lookAgain = api->time_new(api, &due, &PulsePlayer::onLookAgain, this);
}

void PulsePlayer::stopLooking() {
    if (!m_lookAgain)
        return;
    pa_threaded_mainloop_get_api(m_loop)->time_free(m_lookAgain);
    m_lookAgain = nullptr;
}

void PulsePlayer::onLookAgain(pa_mainloop_api *api, pa_time_event *event, const struct timeval *,
                              void *player) {
    auto *self = static_cast<PulsePlayer *>(player);
    if (!self->m_source || self->m_stream) {
        self->stopLooking();
        return;
    }
    // The sound goes on in silence, so that it is where it should be when it is heard again.
    const PcmFormat format = self->m_source->format();
    size_t missed =
        bytesFor(int(std::min<qint64>(self->m_sinceSilentStep.restart(), bufferMs)), format);
    self->m_silentBuffer.resize(bytesFor(feedStepMs, format));
    while (missed > 0 && !self->m_source->finished()) {
        const qint64 made = self->m_source->fill(
            self->m_silentBuffer.data(), qint64(std::min(missed, self->m_silentBuffer.size())));
        if (made <= 0)
            break;
        missed -= std::min(missed, size_t(made));
    }
    if (self->m_source->finished()) {
        self->stop();
        return;
    }
    if (!self->m_sourceHeard && !self->m_noServerReported &&
        self->m_sinceSourceStarted.elapsed() >= noServerReportMs) {
        self->m_noServerReported = true;
        self->report(Trouble::NoServer,
                     QStringLiteral("there is no sound output (is the sound server running?)"));
    }
    if (self->connectServer() && pa_context_get_state(self->m_context) == PA_CONTEXT_READY) {
        self->connectStream();
        // Heard again, or refused (and then the timer is gone with the sound).
        if (self->m_stream || !self->m_source) {
            self->stopLooking();
            return;
        }
    }
    if (self->m_lookAgain != event)
        return;
    struct timeval due {};
    pa_timeval_add(pa_gettimeofday(&due), pa_usec_t(lookAgainMs) * PA_USEC_PER_MSEC);
    api->time_restart(event, &due);
}

void PulsePlayer::onContextState(pa_context *context, void *player) {
    auto *self = static_cast<PulsePlayer *>(player);
    const pa_context_state_t state = pa_context_get_state(context);
    if (!self->m_source)
        return;
    if (state == PA_CONTEXT_READY) {
        if (!self->m_stream) {
            self->connectStream();
            if (self->m_stream)
                self->stopLooking();
        }
        return;
    }
    if (PA_CONTEXT_IS_GOOD(state))
        return;
    // The server is gone, or was never there: the context is replaced when it is looked for.
    if (self->m_stream && self->m_streamPlaying && !self->m_draining)
        self->report(Trouble::ServerLost,
                     QStringLiteral("the sound stopped: the sound server is gone (%1)")
                         .arg(serverError(context)));
    self->dropStream();
    if (self->m_source->finished())
        self->stop();
    else
        self->keepLooking();
}

void PulsePlayer::onStreamState(pa_stream *stream, void *player) {
    auto *self = static_cast<PulsePlayer *>(player);
    if (stream != self->m_stream)
        return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        self->m_streamPlaying = true;
        self->m_sourceHeard = true;
        break;
    case PA_STREAM_FAILED:
        // With the whole server gone, the context's state says so and the sound waits for it.
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(self->m_context))) {
            onContextState(self->m_context, player);
            break;
        }
        self->report(Trouble::ServerRefused,
                     QStringLiteral("%1: %2").arg(
                         self->m_streamPlaying ? QStringLiteral("the sound stopped")
                                               : QStringLiteral("the sound server did not take it"),
                         serverError(self->m_context)));
        self->stop();
        break;
    case PA_STREAM_TERMINATED:
        self->report(Trouble::ServerRefused,
                     QStringLiteral("the sound stopped: the sound server ended it"));
        self->stop();
        break;
    default:
        break;
    }
}

void PulsePlayer::onWritable(pa_stream *, size_t, void *player) {
    static_cast<PulsePlayer *>(player)->feed();
}

// A timer due at once, not a deferred event: while a deferred event is on, the loop looks at
// nothing else, not even at work posted to it.
void PulsePlayer::feedSoon() {
    struct timeval due {};
    pa_gettimeofday(&due);
    pa_threaded_mainloop_get_api(m_loop)->time_restart(m_feedDue, &due);
}

void PulsePlayer::onFeedDue(pa_mainloop_api *api, pa_time_event *event, const struct timeval *,
                            void *player) {
    api->time_restart(event, nullptr);
    static_cast<PulsePlayer *>(player)->feed();
}

void PulsePlayer::feed() {
    if (!m_source || !m_stream || m_draining || !m_streamPlaying)
        return;
    const size_t writable = pa_stream_writable_size(m_stream);
    if (writable == size_t(-1) || writable == 0)
        return;
    void *buffer = nullptr;
    size_t size = std::min(
        writable, bytesFor(m_framesWritten == 0 ? firstStepMs : feedStepMs, m_source->format()));
    if (pa_stream_begin_write(m_stream, &buffer, &size) < 0 || !buffer)
        return;
    const qint64 filled = m_source->fill(static_cast<char *>(buffer), qint64(size));
    if (filled > 0) {
        pa_stream_write(m_stream, buffer, size_t(filled), nullptr, 0, PA_SEEK_RELATIVE);
        if (!m_sinceFirstWrite.isValid())
            m_sinceFirstWrite.start();
        m_framesWritten += filled / m_source->format().bytesPerFrame();
    } else
        pa_stream_cancel_write(m_stream);
    if (!m_source->finished()) {
        // More is wanted: on the loop's next turn, after whatever was posted meanwhile.
        if (writable > size_t(std::max<qint64>(filled, 0)) || filled == 0)
            feedSoon();
        return;
    }
    // All of it is with the server: once the server has played it out, the stream goes.
    m_draining = true;
    m_drain = pa_stream_drain(m_stream, &PulsePlayer::onDrained, this);
    if (!m_drain)
        stop();
}

void PulsePlayer::onDrained(pa_stream *stream, int, void *player) {
    auto *self = static_cast<PulsePlayer *>(player);
    if (stream == self->m_stream && self->m_draining)
        self->stop();
}

void PulsePlayer::report(Trouble trouble, const QString &detail) {
    if (m_report)
        m_report(trouble, m_source ? m_source->name() : QString(), detail);
}

} // namespace platform::pulse
