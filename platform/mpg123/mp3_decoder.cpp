#include "platform/mpg123/mp3_decoder.h"

#include <QFile>

#include <mpg123.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString describeErrno() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why `status` is not a file to play, or the empty text when it is one.
QString refusal(const struct stat &status) {
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("it is a folder");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    if (status.st_size == 0)
        return QStringLiteral("the file is empty");
    return QString();
}

// Opens `path` for reading only if it is a regular file with something in it. The type is checked
// before the path is opened, as opening a device or a named pipe can do things of its own, and
// again on the descriptor: what was opened must be the file that was checked. Returns the
// descriptor, or -1 with the reason in `problem`.
int openRegularFile(const QString &path, QString &problem) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        problem = describeErrno();
        return -1;
    }
    problem = refusal(before);
    if (!problem.isEmpty())
        return -1;
    // Should the path be swapped for something else in between: no waiting for a pipe's writer,
    // no terminal taken over.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        problem = describeErrno();
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        problem = describeErrno();
    else if (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino)
        problem = QStringLiteral("it was replaced while it was being opened");
    else
        problem = refusal(opened);
    if (problem.isEmpty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        problem = describeErrno();
    if (problem.isEmpty())
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const QString &path, QString &problem) {
    const int fd = openRegularFile(path, problem);
    if (fd < 0)
        return nullptr;
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (!handle) {
        ::close(fd);
        problem = QString::fromUtf8(mpg123_plain_strerror(error));
        return nullptr;
    }
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(handle, fd));
    problem = decoder->setUp();
    if (!problem.isEmpty())
        return nullptr;
    return decoder;
}

Mp3Decoder::Mp3Decoder(mpg123_handle *handle, int fd)
    : m_handle(handle)
    , m_fd(fd) {}

Mp3Decoder::~Mp3Decoder() {
    mpg123_delete(m_handle); // closes the stream, not the descriptor
    ::close(m_fd);
}

QString Mp3Decoder::setUp() {
    // Nothing on stderr: a damaged file is reported once, by the caller, on the log.
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // 16-bit samples at the file's own rate and channel count: the sound server converts to what
    // the device wants far better than libmpg123's crude resampler would.
    mpg123_format_none(m_handle);
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open_fd(m_handle, m_fd) != MPG123_OK)
        return QString::fromUtf8(mpg123_strerror(m_handle));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Reads up to the first frame, no further; within the usual resync limit, so that a large
    // file that is no MP3 at all is not read to its end.
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK)
        return QStringLiteral("no MPEG audio in it (not an MP3 file?)");
    m_format.sampleRate = int(rate);
    m_format.channels = channels;
    // Should a later frame change rate or channels, libmpg123 converts it to this one (or fails,
    // and the pass ends there): the sound server was told one format for the file.
    mpg123_format_none(m_handle);
    mpg123_format(m_handle, rate, channels, MPG123_ENC_SIGNED_16);
    // Past the first frame, damage (a bad frame, a run of zeros from padding or a bad cut) is
    // skipped, however long, to the next good frame or the end of the file.
    mpg123_param(m_handle, MPG123_RESYNC_LIMIT, -1, 0);

    long encoderDelay = -1;
    mpg123_getstate(m_handle, MPG123_ENC_DELAY, &encoderDelay, nullptr);
    if (encoderDelay >= 0) // an Info tag, hence a length counted by the encoder, not guessed
        m_announcedFrames = mpg123_length(m_handle);
    return QString();
}

Mp3Decoder::Chunk Mp3Decoder::decode(char *out, qint64 size) {
    Chunk chunk;
    size -= size % m_format.bytesPerFrame();
    size_t done = 0;
    const int result = mpg123_read(m_handle, out, size_t(size), &done);
    chunk.bytes = qint64(done);
    switch (result) {
    case MPG123_OK:
    case MPG123_NEW_FORMAT: // the same format, or converted to it: see setUp()
        break;
    case MPG123_DONE: // may come with the last samples of the pass
        chunk.outcome = Outcome::PassEnded;
        break;
    default:
        m_problem = QString::fromUtf8(result == MPG123_ERR ? mpg123_strerror(m_handle)
                                                           : mpg123_plain_strerror(result));
        chunk.outcome = Outcome::Damaged;
        break;
    }
    return chunk;
}

bool Mp3Decoder::rewind() {
    if (mpg123_seek(m_handle, 0, SEEK_SET) >= 0)
        return true;
    m_problem = QStringLiteral("cannot go back to its start: %1")
                    .arg(QString::fromUtf8(mpg123_strerror(m_handle)));
    return false;
}

} // namespace platform
