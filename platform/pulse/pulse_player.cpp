#include "platform/pulse/pulse_player.h"

#include "platform/mpg123/sound_passes.h"
#include "platform/qt/log.h"

#include <QFileInfo>

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace platform {

namespace {

// Holds the main loop's lock for as long as it exists: what a thread other than the loop's own
// needs to touch anything the loop's thread touches.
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

const QString noOutput = QStringLiteral("there is no sound output (is the sound server running?)");

constexpr qint64 warningGapMs = 1000;
// Faults waiting for their turn beyond this many are dropped.
constexpr int laterWarningsKept = 8;

} // namespace

PulsePlayer::PulsePlayer()
    : m_loop(pa_threaded_mainloop_new()) {
    Q_CHECK_PTR(m_loop);
    pa_threaded_mainloop_set_name(m_loop, "doduvar-sound");
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    m_wake = api->defer_new(api, &PulsePlayer::onWake, this);
    api->defer_enable(m_wake, 0);
    if (pa_threaded_mainloop_start(m_loop) >= 0)
        return;
    // No thread to be had: every request says so instead.
    api->defer_free(m_wake);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

PulsePlayer::~PulsePlayer() {
    if (!m_loop)
        return;
    {
        LoopLock lock(m_loop);
        m_requests.clear();
        endSound();
        disconnectServer();
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
        api->defer_free(m_wake);
        if (m_warningDue)
            api->time_free(m_warningDue);
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void PulsePlayer::play(int passes, const QString &path) {
    if (passes < 1)
        return;
    if (m_loop)
        post(Request{passes, path});
    else if (!m_sinceWarning.isValid() || m_sinceWarning.elapsed() >= warningGapMs)
        writeWarning(QStringLiteral("sound \"%1\": the sound thread cannot be started").arg(path));
}

void PulsePlayer::stop() {
    if (m_loop)
        post(Request{0, QString()});
}

void PulsePlayer::post(Request request) {
    LoopLock lock(m_loop);
    m_requests.push_back(std::move(request));
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    api->defer_enable(m_wake, 1);
}

void PulsePlayer::onWake(pa_mainloop_api *api, pa_defer_event *event, void *player) {
    api->defer_enable(event, 0);
    static_cast<PulsePlayer *>(player)->takeRequests();
}

void PulsePlayer::takeRequests() {
    std::deque<Request> requests;
    requests.swap(m_requests);
    for (const Request &request : requests) {
        if (request.passes == 0)
            endSound();
        else
            start(request.passes, request.path);
    }
}

void PulsePlayer::start(int passes, const QString &path) {
    if (m_sound && m_sound->path() == path && m_sound->passesLeft() > 0) {
        // No restart: the sound goes on from where it is.
        if (passes > m_sound->passesLeft())
            m_sound->setPassesLeft(passes);
        return;
    }
    QString problem;
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(path, problem);
    if (!decoder) {
        warn(path, problem);
        return;
    }
    if (!connectServer(problem)) {
        warn(path, problem);
        return;
    }
    endSound();
    m_sound = std::make_unique<SoundPasses>(path, std::move(decoder), passes);
    // Otherwise onContextState() connects the stream once the server has answered.
    if (pa_context_get_state(m_context) == PA_CONTEXT_READY)
        connectStream();
}

bool PulsePlayer::connectServer(QString &problem) {
    if (m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        return true;
    // None yet, or the server went away: look again.
    disconnectServer();
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Doduvar");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "org.doduvar.Doduvar");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "doduvar");
    m_context =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Doduvar", properties);
    pa_proplist_free(properties);
    Q_CHECK_PTR(m_context);
    pa_context_set_state_callback(m_context, &PulsePlayer::onContextState, this);
    // The user's own client configuration decides whether a missing server is started.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0)
        return true;
    problem = QStringLiteral("%1: %2").arg(noOutput, serverError(m_context));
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
    const Mp3Decoder::Format &format = m_sound->format();
    const pa_sample_spec spec{PA_SAMPLE_S16NE, uint32_t(format.sampleRate),
                              uint8_t(format.channels)};
    const QByteArray name = QFileInfo(m_sound->path()).fileName().toUtf8();
    m_stream = pa_stream_new(m_context, name.constData(), &spec, nullptr);
    if (!m_stream) {
        warn(m_sound->path(),
             QStringLiteral("the sound server did not take it: %1").arg(serverError(m_context)));
        m_sound.reset();
        return;
    }
    pa_stream_set_state_callback(m_stream, &PulsePlayer::onStreamState, this);
    pa_stream_set_write_callback(m_stream, &PulsePlayer::onWritable, this);
    pa_buffer_attr buffer{};
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(bufferMs) * 1000, &spec));
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(m_stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr,
                                   nullptr) < 0) {
        warn(m_sound->path(),
             QStringLiteral("the sound server did not take it: %1").arg(serverError(m_context)));
        endSound();
    }
}

void PulsePlayer::endSound() {
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        // The server drops what it holds of the sound at once.
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    m_streamPlaying = false;
    m_draining = false;
    m_sound.reset();
}

void PulsePlayer::onContextState(pa_context *context, void *player) {
    auto *self = static_cast<PulsePlayer *>(player);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        if (self->m_sound && !self->m_stream)
            self->connectStream();
    } else if (!PA_CONTEXT_IS_GOOD(state) && self->m_sound) {
        // Without a sound: the next request looks for the server again.
        self->warn(self->m_sound->path(),
                   self->m_streamPlaying
                       ? QStringLiteral("the sound stopped: the sound server is gone (%1)")
                             .arg(serverError(context))
                       : QStringLiteral("%1: %2").arg(noOutput, serverError(context)));
        self->endSound();
    }
}

void PulsePlayer::onStreamState(pa_stream *stream, void *player) {
    auto *self = static_cast<PulsePlayer *>(player);
    if (stream != self->m_stream)
        return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        self->m_streamPlaying = true;
        break;
    case PA_STREAM_FAILED:
        self->warn(self->m_sound->path(),
                   QStringLiteral("%1: %2").arg(
                       self->m_streamPlaying ? QStringLiteral("the sound stopped")
                                             : QStringLiteral("the sound server did not take it"),
                       serverError(self->m_context)));
        self->endSound();
        break;
    case PA_STREAM_TERMINATED:
        self->warn(self->m_sound->path(),
                   QStringLiteral("the sound stopped: the sound server ended it"));
        self->endSound();
        break;
    default:
        break;
    }
}

void PulsePlayer::onWritable(pa_stream *, size_t bytes, void *player) {
    static_cast<PulsePlayer *>(player)->feed(bytes);
}

void PulsePlayer::feed(size_t bytes) {
    if (!m_sound || m_draining)
        return;
    while (bytes > 0 && m_sound->passesLeft() > 0) {
        void *buffer = nullptr;
        size_t size = bytes;
        if (pa_stream_begin_write(m_stream, &buffer, &size) < 0 || !buffer)
            break;
        const qint64 filled = m_sound->fill(static_cast<char *>(buffer), qint64(size));
        if (filled > 0)
            pa_stream_write(m_stream, buffer, size_t(filled), nullptr, 0, PA_SEEK_RELATIVE);
        else
            pa_stream_cancel_write(m_stream);
        bytes -= std::min(bytes, size_t(filled));
    }
    const QString path = m_sound->path();
    for (const QString &problem : m_sound->takeProblems())
        warn(path, problem);
    if (m_sound->passesLeft() > 0)
        return;
    // All of it is with the server: once the server has played it out, the stream goes.
    m_draining = true;
    if (pa_operation *drain = pa_stream_drain(m_stream, &PulsePlayer::onDrained, this))
        pa_operation_unref(drain);
    else
        endSound();
}

void PulsePlayer::onDrained(pa_stream *stream, int, void *player) {
    auto *self = static_cast<PulsePlayer *>(player);
    if (stream == self->m_stream && self->m_draining)
        self->endSound();
}

void PulsePlayer::warn(const QString &path, const QString &problem) {
    const QString warning = QStringLiteral("sound \"%1\": %2").arg(path, problem);
    if (m_laterWarnings.isEmpty() &&
        (!m_sinceWarning.isValid() || m_sinceWarning.elapsed() >= warningGapMs)) {
        writeWarning(warning);
        return;
    }
    if (m_laterWarnings.contains(warning) || m_laterWarnings.size() >= laterWarningsKept)
        return;
    m_laterWarnings.append(warning);
    if (m_laterWarnings.size() > 1)
        return; // its turn is set already
    struct timeval due {};
    pa_timeval_add(pa_gettimeofday(&due),
                   pa_usec_t(warningGapMs - m_sinceWarning.elapsed()) * PA_USEC_PER_MSEC);
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    if (m_warningDue)
        api->time_restart(m_warningDue, &due);
    else
        m_warningDue = api->time_new(api, &due, &PulsePlayer::onWarningDue, this);
}

void PulsePlayer::onWarningDue(pa_mainloop_api *api, pa_time_event *event, const struct timeval *,
                               void *player) {
    auto *self = static_cast<PulsePlayer *>(player);
    if (self->m_laterWarnings.isEmpty())
        return;
    self->writeWarning(self->m_laterWarnings.takeFirst());
    if (self->m_laterWarnings.isEmpty())
        return;
    struct timeval due {};
    pa_timeval_add(pa_gettimeofday(&due), pa_usec_t(warningGapMs) * PA_USEC_PER_MSEC);
    api->time_restart(event, &due);
}

void PulsePlayer::writeWarning(const QString &warning) {
    m_sinceWarning.start();
    qCWarning(lcSound, "%s", qUtf8Printable(warning));
}

} // namespace platform
