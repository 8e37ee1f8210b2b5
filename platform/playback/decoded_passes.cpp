// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/playback/decoded_passes.h"

#include "platform/playback/failure_reasons.h"

#include <QFileInfo>

#include <algorithm>

namespace platform::playback {

namespace {

// Samples in one MPEG-1 Layer III frame: how far short of its announced length a whole file may
// come out without being cut short.
constexpr qint64 samplesPerMpegFrame = 1152;

} // namespace

// The report is called from inside extendTo() and fill(), on whichever thread runs them.
DecodedPasses::DecodedPasses(const QString &path, std::unique_ptr<mpg123::Mp3Decoder> decoder,
                             int passes, ProblemReport report)
    : m_path(path)
    , m_decoder(std::move(decoder))
    , m_passesLeft(passes)
    , m_report(std::move(report)) {}

pulse::PcmFormat DecodedPasses::format() const {
    const mpg123::Mp3Decoder::Format &format = m_decoder->format();
    return pulse::PcmFormat{format.sampleRate, format.channels};
}

QString DecodedPasses::name() const {
    return QFileInfo(m_path).fileName();
}

// Positions are frames counted from the first one made. Pass ends beyond the spot now heard belong
// to passes already made but not heard out; they count towards the request, and the rest is left
// to decode. With passes of 1000 frames, 2500 made and 700 ahead, the spot is 1800: the end at
// 1000 is dropped, the one at 2000 stays, and a request for 4 passes leaves 3 to make, the one
// being decoded included.
bool DecodedPasses::extendTo(int passes, qint64 framesAhead) {
    const qint64 heard = m_madeFrames - framesAhead;
    while (!m_passEnds.empty() && m_passEnds.front() <= heard)
        m_passEnds.pop_front();
    const int toMake = passes - int(m_passEnds.size());
    // A request never shortens the sound. Past this line toMake is at least 1, as m_passesLeft
    // does not go below 0 here.
    if (toMake <= m_passesLeft)
        return false;
    const bool wasMade = m_passesLeft == 0;
    // The last pass ended at the file's end without going back to its start.
    if (wasMade && !m_decoder->rewind()) {
        giveUp(m_decoder->problem(), failure::unreadable());
        return false;
    }
    m_passesLeft = toMake;
    return wasMade;
}

qint64 DecodedPasses::fill(char *data, qint64 size) {
    const int frameBytes = m_decoder->format().bytesPerFrame();
    size -= size % frameBytes;
    qint64 filled = 0;
    // A pass that ends inside the buffer does not end the loop, so the next one follows it without
    // a gap. A short result does not mean the end of the sound: finished() tells that.
    while (filled < size && m_passesLeft > 0) {
        const mpg123::Mp3Decoder::Chunk chunk = m_decoder->decode(data + filled, size - filled);
        filled += chunk.bytes;
        m_passFrames += chunk.bytes / frameBytes;
        m_madeFrames += chunk.bytes / frameBytes;
        if (chunk.outcome != mpg123::Mp3Decoder::Outcome::Decoding)
            endPass(chunk.outcome == mpg123::Mp3Decoder::Outcome::Damaged);
        else if (filled < size)
            break; // the decoder's share of work for this call is spent
    }
    return filled;
}

void DecodedPasses::endPass(bool damaged) {
    const auto seconds = [rate = double(m_decoder->format().sampleRate)](qint64 frames) {
        return double(frames) / rate;
    };
    // Without this check a file that yields nothing would be rewound and decoded again for each
    // pass left.
    if (m_passFrames == 0) {
        giveUp(damaged ? QStringLiteral("cannot decode it: %1").arg(m_decoder->problem())
                       : QStringLiteral("there is no sound in it"),
               failure::notPlayable());
        return;
    }
    const qint64 announced = m_decoder->announcedFrames();
    // This fault and the next carry no failure for the user, since part of the file is still
    // heard.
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
    // Recorded before the next pass adds to m_madeFrames, so that extendTo() can tell when this
    // pass has been heard out. Apart from the cap below, only extendTo() removes entries, and a
    // long run may go without a call to it.
    m_passEnds.push_back(m_madeFrames);
    // Kept for as long as the server may still be playing them.
    while (m_passEnds.size() > 64)
        m_passEnds.pop_front();
    if (--m_passesLeft > 0 && !m_decoder->rewind())
        giveUp(m_decoder->problem(), failure::unreadable());
}

void DecodedPasses::giveUp(const QString &problem, const QString &failure) {
    // Set before the report, so that finished() already holds when the callback runs.
    m_passesLeft = 0;
    report(problem, failure);
}

void DecodedPasses::report(const QString &problem, const QString &failure) {
    if (m_reported.contains(problem))
        return;
    m_reported.append(problem);
    m_report(problem, failure);
}

} // namespace platform::playback
