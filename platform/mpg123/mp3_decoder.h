// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/unique_fd.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

struct mpg123_handle_struct;

namespace platform::mpg123 {

// One MP3 file, decoded by libmpg123 to 16-bit samples in the machine's byte order at the file's
// own rate and channel count, as much at a time as the caller asks for. The path is opened as a
// file, never as a URL, and only when it names a regular file. The file is read in large blocks
// and handed to the decoder (its feed interface), so junk between frames is skipped at the speed
// of memory, never a byte per read.
class Mp3Decoder {
public:
    struct Format {
        int sampleRate = 0;
        int channels = 0;
        int bytesPerFrame() const { return channels * 2; }
    };
    // Why open() gave no decoder.
    enum class Refusal {
        Unreadable,   // not there, not a regular file, or not to be read
        NotMpegAudio, // empty, or something else than MP3
    };
    // What a call to decode() ended with.
    enum class Outcome {
        Decoding,  // more to come in this pass
        PassEnded, // the end of the file: rewind() for another pass
        Damaged,   // the pass cannot go on from here (see problem()): rewind() for another
    };
    struct Chunk {
        qint64 bytes = 0;
        Outcome outcome = Outcome::Decoding;
    };
    // A pass that finds no sound in this much of the file, or in this much work, ends there.
    static constexpr qint64 junkLimitBytes = qint64{4} << 20;
    static constexpr qint64 junkLimitNs = 1'000'000'000;

    // The decoder of the file at `path`, or null with the reason in `refusal` and `problem`.
    static std::unique_ptr<Mp3Decoder> open(const QString &path, Refusal &refusal,
                                            QString &problem);
    ~Mp3Decoder();
    Q_DISABLE_COPY_MOVE(Mp3Decoder)

    const Format &format() const { return m_format; }
    // Decodes up to `size` bytes, whole sample frames only, into `out`; fewer, with the outcome
    // Decoding, after a share of work that found no sound (junk).
    Chunk decode(char *out, qint64 size);
    // Back to the first sample, for the next pass; false with the reason in problem().
    bool rewind();
    // The length the file's own Info tag announces, in sample frames; -1 when it has none, or
    // when what it announces cannot be true of a file this size.
    qint64 announcedFrames() const { return m_announcedFrames; }
    // Why the last pass ended in damage, or why rewind() failed.
    QString problem() const { return m_problem; }

private:
    Mp3Decoder(mpg123_handle_struct *handle, UniqueFd fd, qint64 fileBytes);
    QString checkFirstFrames();
    void allowOnly(long rate, int channels);
    // Hands the decoder the next block of the file; false at its end or on a read error (then
    // with the reason in m_problem).
    bool feedMore();
    void startPass();

    mpg123_handle_struct *m_handle;
    const UniqueFd m_fd;
    const qint64 m_fileBytes;
    std::vector<unsigned char> m_block;
    Format m_format;
    qint64 m_announcedFrames = -1;
    // The ID3v2 tag before the first frame, and the start of that frame.
    qint64 m_tagBytes = 0;
    QByteArray m_firstFrame;
    // Of the pass under way: how much of the file, and how much work, since its last sample.
    qint64 m_bytesSinceSound = 0;
    qint64 m_workSinceSoundNs = 0;
    qint64 m_passBytes = 0; // read in this pass
    bool m_fileEnded = false;
    QString m_problem;
};

} // namespace platform::mpg123
