// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mpg123/mp3_decoder.h"

#include <QFile>

#include <mpg123.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::mpg123 {

namespace {

// What the file is read in.
constexpr size_t blockBytes = size_t{64} * 1024;
// How many frames from the first one on must be MPEG audio alike, back to back.
constexpr int framesChecked = 8;
// How far past its ID3v2 tag the first frame of an MP3 may start (its own Info frame, and a little
// junk left by a tag editor); a file whose first frame lies further in is something else.
constexpr qint64 firstFrameReach = qint64{8} * 1024;
// The most work one call of decode() does before it returns with what it has.
constexpr qint64 callShareNs = 20'000'000;
// Enough of the first frame for its Info tag.
constexpr qint64 firstFrameKept = 256;
// The lowest bit rate of MPEG audio: no file plays longer than its size at this rate.
constexpr qint64 lowestBitsPerSecond = 8000;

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
// descriptor, or none with the reason in `problem`; its size in `bytes`. An empty file holds no
// MPEG audio: `empty` says so.
UniqueFd openRegularFile(const QString &path, QString &problem, qint64 &bytes, bool &empty) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        problem = describeErrno();
        return UniqueFd();
    }
    problem = refusal(before);
    empty = S_ISREG(before.st_mode) && before.st_size == 0;
    if (!problem.isEmpty())
        return UniqueFd();
    // Should the path be swapped for something else in between: no waiting for a pipe's writer,
    // no terminal taken over.
    UniqueFd fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.isValid()) {
        problem = describeErrno();
        return UniqueFd();
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        problem = describeErrno();
    else if (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino)
        problem = QStringLiteral("it was replaced while it was being opened");
    else
        problem = refusal(opened);
    if (problem.isEmpty() &&
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        problem = describeErrno();
    if (!problem.isEmpty())
        return UniqueFd();
    bytes = qint64(opened.st_size);
    return fd;
}

// The size of the ID3v2 tag at the start of a file, from its first ten bytes; 0 without one.
qint64 id3v2Bytes(const unsigned char *head, size_t size) {
    if (size < 10 || std::memcmp(head, "ID3", 3) != 0)
        return 0;
    qint64 body = 0;
    for (int i = 6; i < 10; ++i)
        body = (body << 7) | (head[i] & 0x7f);
    const bool footer = (head[5] & 0x10) != 0;
    return 10 + body + (footer ? 10 : 0);
}

// The frame count of the Info (or Xing) tag in the first frame of an MP3; -1 without one.
qint64 infoTagFrames(const QByteArray &firstFrame) {
    for (const char *name : {"Info", "Xing"}) {
        const qsizetype at = firstFrame.indexOf(name);
        // Right after the frame's header and side information.
        if (at < 0 || at > 64 || at + 12 > firstFrame.size())
            continue;
        const auto word = [&](qsizetype from) {
            quint32 value = 0;
            for (qsizetype i = from; i < from + 4; ++i)
                value = (value << 8) | quint8(firstFrame.at(i));
            return value;
        };
        // The lowest bit of its flags: the count is there.
        return (word(at + 4) & 1) != 0 ? qint64(word(at + 8)) : -1;
    }
    return -1;
}

} // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const QString &path, Refusal &refusal,
                                             QString &problem) {
    refusal = Refusal::Unreadable;
    qint64 fileBytes = 0;
    bool empty = false;
    UniqueFd fd = openRegularFile(path, problem, fileBytes, empty);
    if (!fd.isValid()) {
        if (empty)
            refusal = Refusal::NotMpegAudio;
        return nullptr;
    }
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (!handle) {
        problem = QString::fromUtf8(mpg123_plain_strerror(error));
        return nullptr;
    }
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(handle, std::move(fd), fileBytes));
    problem = decoder->checkFirstFrames();
    if (!problem.isEmpty()) {
        refusal = decoder->m_problem.isEmpty() ? Refusal::NotMpegAudio : Refusal::Unreadable;
        return nullptr;
    }
    if (!decoder->rewind()) {
        problem = decoder->problem();
        return nullptr;
    }
    return decoder;
}

Mp3Decoder::Mp3Decoder(mpg123_handle *handle, UniqueFd fd, qint64 fileBytes)
    : m_handle(handle)
    , m_fd(std::move(fd))
    , m_fileBytes(fileBytes)
    , m_block(blockBytes) {
    // Nothing on stderr: a damaged file is reported once, by the caller, on the log.
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // 16-bit samples at the file's own rate and channel count, found in its first frame: the
    // sound server converts to what the device wants far better than libmpg123 would.
    mpg123_format_none(m_handle);
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}

Mp3Decoder::~Mp3Decoder() {
    mpg123_delete(m_handle);
}

// MPEG audio starts near the beginning of its file (after its ID3v2 tag) with frames that follow
// one another without a gap, all of one version, layer, rate and channel count. A file of any
// other kind (a program, AAC, a picture) can hold what looks like a frame or two here and there:
// it is refused rather than played as noise.
QString Mp3Decoder::checkFirstFrames() {
    const auto notMpeg = [] { return QStringLiteral("no MPEG audio in it (not an MP3 file?)"); };
    startPass();
    mpg123_frameinfo2 first{};
    off_t expectedNext = 0;
    for (int frame = 0; frame < framesChecked;) {
        const int result = mpg123_framebyframe_next(m_handle);
        if (result == MPG123_NEED_MORE) {
            if (feedMore())
                continue;
            if (!m_problem.isEmpty())
                return m_problem;
            // A short file: the frames it has are all there is to check.
            return frame > 0 ? QString() : notMpeg();
        }
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            return notMpeg();
        mpg123_frameinfo2 info{};
        mpg123_info2(m_handle, &info);
        const off_t position = mpg123_framepos(m_handle);
        if (frame == 0) {
            if (position - m_tagBytes > firstFrameReach)
                return notMpeg();
            first = info;
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(m_handle, &rate, &channels, &encoding);
            m_format.sampleRate = int(rate);
            m_format.channels = channels;
            // A length counted by the encoder (an Info tag's), not guessed from the bit rate.
            if (infoTagFrames(m_firstFrame) > 0)
                m_announcedFrames = mpg123_length(m_handle);
        } else if (result == MPG123_NEW_FORMAT || position != expectedNext ||
                   info.version != first.version || info.layer != first.layer ||
                   info.rate != first.rate ||
                   (info.mode == MPG123_M_MONO) != (first.mode == MPG123_M_MONO)) {
            return notMpeg();
        }
        expectedNext = position + info.framesize;
        ++frame;
    }
    // A length of nothing, or longer than the file could hold at the lowest bit rate, is a tag
    // that was written wrong: the file's own end is its end.
    const qint64 longestFrames = m_fileBytes * 8 * m_format.sampleRate / lowestBitsPerSecond;
    if (m_announcedFrames <= 0 || m_announcedFrames > longestFrames)
        m_announcedFrames = -1;
    allowOnly(m_format.sampleRate, m_format.channels);
    return QString();
}

// Should a later frame change rate or channels, libmpg123 converts it to this format: the sound
// server was told one format for the file.
void Mp3Decoder::allowOnly(long rate, int channels) {
    mpg123_format_none(m_handle);
    mpg123_format(m_handle, rate, channels, MPG123_ENC_SIGNED_16);
    // Past the first frame, damage (a bad frame, a run of zeros from padding or a bad cut) is
    // skipped to the next good frame, within the pass's limit on junk.
    mpg123_param(m_handle, MPG123_RESYNC_LIMIT, -1, 0);
}

void Mp3Decoder::startPass() {
    mpg123_close(m_handle);
    mpg123_open_feed(m_handle);
    m_bytesSinceSound = 0;
    m_workSinceSoundNs = 0;
    m_passBytes = 0;
    m_fileEnded = false;
}

bool Mp3Decoder::feedMore() {
    if (m_fileEnded)
        return false;
    ssize_t got = 0;
    do
        got = ::read(m_fd.get(), m_block.data(), m_block.size());
    while (got < 0 && errno == EINTR);
    if (got < 0)
        m_problem = QStringLiteral("cannot read it: %1").arg(describeErrno());
    if (got <= 0) {
        m_fileEnded = true;
        return false;
    }
    const qint64 blockStart = m_passBytes;
    m_passBytes += got;
    if (blockStart == 0)
        m_tagBytes = id3v2Bytes(m_block.data(), size_t(got));
    // The first frame's bytes, kept for its Info tag.
    const qint64 from = std::max(blockStart, m_tagBytes);
    const qint64 to = std::min(m_passBytes, m_tagBytes + firstFrameKept);
    if (m_firstFrame.size() < firstFrameKept && from < to)
        m_firstFrame.append(reinterpret_cast<const char *>(m_block.data()) + (from - blockStart),
                            to - from);
    m_bytesSinceSound += got;
    mpg123_feed(m_handle, m_block.data(), size_t(got));
    return true;
}

Mp3Decoder::Chunk Mp3Decoder::decode(char *out, qint64 size) {
    Chunk chunk;
    size -= size % m_format.bytesPerFrame();
    QElapsedTimer work;
    work.start();
    while (chunk.bytes < size) {
        size_t done = 0;
        const int result =
            mpg123_read(m_handle, out + chunk.bytes, size_t(size - chunk.bytes), &done);
        chunk.bytes += qint64(done);
        if (done > 0) {
            m_bytesSinceSound = 0;
            m_workSinceSoundNs = 0;
            work.restart();
        }
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT) // the same format: see allowOnly()
            continue;
        if (result == MPG123_NEED_MORE) {
            if (m_bytesSinceSound >= junkLimitBytes ||
                m_workSinceSoundNs + work.nsecsElapsed() >= junkLimitNs) {
                m_problem = QStringLiteral("no sound in the %1 MiB after it")
                                .arg(double(m_bytesSinceSound) / (1 << 20), 0, 'f', 1);
                chunk.outcome = Outcome::Damaged;
                break;
            }
            // The caller's turn again, with what there is: whoever waits on it (a stop) does
            // not wait for junk.
            if (work.nsecsElapsed() >= callShareNs)
                break;
            if (feedMore())
                continue;
            chunk.outcome = m_problem.isEmpty() ? Outcome::PassEnded : Outcome::Damaged;
            break;
        }
        if (result == MPG123_DONE) { // may come with the last samples of the pass
            chunk.outcome = Outcome::PassEnded;
            break;
        }
        m_problem = QString::fromUtf8(result == MPG123_ERR ? mpg123_strerror(m_handle)
                                                           : mpg123_plain_strerror(result));
        chunk.outcome = Outcome::Damaged;
        break;
    }
    m_workSinceSoundNs += work.nsecsElapsed();
    return chunk;
}

bool Mp3Decoder::rewind() {
    if (::lseek(m_fd.get(), 0, SEEK_SET) != 0) {
        m_problem = QStringLiteral("cannot go back to its start: %1").arg(describeErrno());
        return false;
    }
    m_problem.clear();
    startPass();
    return true;
}

} // namespace platform::mpg123
