/*
 * Turns one MP3 file into a run of sample frames for a caller that pulls them. fill() decodes
 * until the buffer is full or no passes are left, and hands each pass that ends to endPass(),
 * which rewinds the decoder for the next one or gives up. Faults wait in a list until
 * takeProblems() empties it.
 */
#include "platform/mpg123/sound_passes.h"

namespace platform {

namespace {

// Samples in one MPEG-1 Layer III frame: how far short of its announced length a whole file may
// come out without being cut short.
constexpr qint64 samplesPerMpegFrame = 1152;

} // namespace

SoundPasses::SoundPasses(const QString &path, std::unique_ptr<Mp3Decoder> decoder, int passes)
    : m_path(path)
    , m_decoder(std::move(decoder))
    , m_passesLeft(passes) {}

qint64 SoundPasses::fill(char *data, qint64 size) {
    const int frameBytes = format().bytesPerFrame();
    // Cuts the request to whole frames: with 4-byte frames, 4098 becomes 4096, and a size below
    // one frame yields 0.
    size -= size % frameBytes;
    qint64 filled = 0;
    while (filled < size && m_passesLeft > 0) {
        const Mp3Decoder::Chunk chunk = m_decoder->decode(data + filled, size - filled);
        filled += chunk.bytes;
        m_passFrames += chunk.bytes / frameBytes;
        if (chunk.outcome != Mp3Decoder::Outcome::Decoding)
            endPass(chunk.outcome == Mp3Decoder::Outcome::Damaged);
    }
    return filled;
}

QStringList SoundPasses::takeProblems() {
    QStringList problems;
    problems.swap(m_problems);
    return problems;
}

void SoundPasses::endPass(bool damaged) {
    const auto seconds = [rate = double(format().sampleRate)](qint64 frames) {
        return double(frames) / rate;
    };
    // A pass without a single frame would repeat without filling anything, so it ends all the
    // passes.
    if (m_passFrames == 0) {
        giveUp(damaged ? QStringLiteral("cannot decode it: %1").arg(m_decoder->problem())
                       : QStringLiteral("there is no sound in it"));
        return;
    }
    // With 441000 frames announced, 439848 made still count as whole; one fewer is reported.
    const qint64 announced = m_decoder->announcedFrames();
    if (damaged)
        report(QStringLiteral("cannot decode it past %1 s (%2): each pass ends there")
                   .arg(seconds(m_passFrames), 0, 'f', 1)
                   .arg(m_decoder->problem()));
    else if (m_firstPass && announced > m_passFrames + samplesPerMpegFrame)
        report(QStringLiteral("it is cut short: only %1 s of its %2 s can be played")
                   .arg(seconds(m_passFrames), 0, 'f', 1)
                   .arg(seconds(announced), 0, 'f', 1));
    m_firstPass = false;
    m_passFrames = 0;
    if (--m_passesLeft > 0 && !m_decoder->rewind())
        giveUp(m_decoder->problem());
}

void SoundPasses::giveUp(const QString &problem) {
    m_passesLeft = 0;
    report(problem);
}

void SoundPasses::report(const QString &problem) {
    // m_reported outlives takeProblems(), so damage met at the same spot in each pass is told
    // once.
    if (m_reported.contains(problem))
        return;
    m_reported.append(problem);
    m_problems.append(problem);
}

} // namespace platform
