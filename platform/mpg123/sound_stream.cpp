#include "platform/mpg123/sound_stream.h"

#include "platform/mpg123/mp3_decoder.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Samples in one MPEG-1 Layer III frame: how far short of its announced length a whole file may
// come out without being cut short.
constexpr qint64 samplesPerMpegFrame = 1152;

} // namespace

SoundStream::SoundStream(const QString &path, std::unique_ptr<Mp3Decoder> decoder, int passes,
                         qint64 tailBytes, QObject *parent)
    : QIODevice(parent)
    , m_path(path)
    , m_decoder(std::move(decoder))
    , m_passesLeft(passes)
    , m_tailBytesLeft(tailBytes) {
    // Unbuffered: the sink's reads go straight to the decoder, nothing is decoded ahead of them.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

SoundStream::~SoundStream() = default;

qint64 SoundStream::readData(char *data, qint64 maxSize) {
    maxSize -= maxSize % m_decoder->format().bytesPerFrame();
    // The sink sometimes asks for nothing: that is no end of the sound.
    if (maxSize <= 0)
        return 0;
    qint64 filled = decodeInto(data, maxSize);
    if (m_passesLeft == 0 && filled < maxSize) {
        const qint64 silence = std::min(maxSize - filled, m_tailBytesLeft);
        std::memset(data + filled, 0, size_t(silence));
        filled += silence;
        m_tailBytesLeft -= silence;
    }
    if (filled == 0 && !m_drained) {
        m_drained = true;
        emit drained();
    }
    return filled;
}

qint64 SoundStream::decodeInto(char *data, qint64 size) {
    const int frameBytes = m_decoder->format().bytesPerFrame();
    qint64 filled = 0;
    while (filled < size && m_passesLeft > 0) {
        const Mp3Decoder::Chunk chunk = m_decoder->decode(data + filled, size - filled);
        filled += chunk.bytes;
        m_passFrames += chunk.bytes / frameBytes;
        if (chunk.outcome == Mp3Decoder::Outcome::PassEnded)
            endPass();
        else if (chunk.outcome == Mp3Decoder::Outcome::Failed)
            giveUp(m_decoder->problem());
    }
    return filled;
}

void SoundStream::endPass() {
    if (m_passFrames == 0) {
        giveUp(QStringLiteral("there is no sound in it"));
        return;
    }
    const qint64 announced = m_decoder->announcedFrames();
    if (m_firstPass && announced > m_passFrames + samplesPerMpegFrame) {
        const double rate = m_decoder->format().sampleRate();
        emit problemFound(QStringLiteral("it is cut short: only %1 s of its %2 s can be played")
                              .arg(m_passFrames / rate, 0, 'f', 1)
                              .arg(announced / rate, 0, 'f', 1));
    }
    m_firstPass = false;
    m_passFrames = 0;
    if (--m_passesLeft > 0 && !m_decoder->rewind())
        giveUp(m_decoder->problem());
}

void SoundStream::giveUp(const QString &problem) {
    m_passesLeft = 0;
    emit problemFound(problem);
}

} // namespace platform
