#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

struct mpg123_handle_struct;

namespace platform {

// One MP3 file, decoded by libmpg123 to 16-bit samples in the machine's byte order at the file's
// own rate and channel count, as much at a time as the caller asks for. The path is opened as a
// file, never as a URL, and only when it names a regular file.
class Mp3Decoder {
public:
    struct Format {
        int sampleRate = 0;
        int channels = 0;
        int bytesPerFrame() const { return channels * 2; }
    };
    // What a call to decode() ended with.
    enum class Outcome {
        Decoding,  // more to come in this pass
        PassEnded, // the end of the file: rewind() for another pass
        Damaged,   // damage the decoder cannot get past: the pass ends here, see problem()
    };
    struct Chunk {
        qint64 bytes = 0;
        Outcome outcome = Outcome::Decoding;
    };

    // The decoder of the file at `path`, or null with the reason in `problem`.
    static std::unique_ptr<Mp3Decoder> open(const QString &path, QString &problem);
    ~Mp3Decoder();
    Q_DISABLE_COPY_MOVE(Mp3Decoder)

    const Format &format() const { return m_format; }
    // Decodes up to `size` bytes, whole sample frames only, into `out`.
    Chunk decode(char *out, qint64 size);
    // Back to the first sample, for the next pass; false with the reason in problem().
    bool rewind();
    // The length the file's own Info tag announces, in sample frames; -1 when it has none.
    qint64 announcedFrames() const { return m_announcedFrames; }
    // Why the last pass ended in damage, or why rewind() failed.
    QString problem() const { return m_problem; }

private:
    Mp3Decoder(mpg123_handle_struct *handle, int fd);
    QString setUp();

    mpg123_handle_struct *m_handle;
    int m_fd;
    Format m_format;
    qint64 m_announcedFrames = -1;
    QString m_problem;
};

} // namespace platform
