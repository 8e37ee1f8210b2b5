#pragma once

#include "platform/mpg123/mp3_decoder.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// A number of passes of one MP3 file, back to back, decoded as the sound output asks for them.
// A pass ends at the end of the file or at damage that the decoder cannot get past; the next
// pass starts from the beginning. The sound gives up only on a pass that yields no sound at all.
class SoundPasses {
public:
    SoundPasses(const QString &path, std::unique_ptr<Mp3Decoder> decoder, int passes);
    Q_DISABLE_COPY_MOVE(SoundPasses)

    const QString &path() const { return m_path; }
    const Mp3Decoder::Format &format() const { return m_decoder->format(); }
    // The passes still to decode, the one under way included; 0 once the file is done with.
    int passesLeft() const { return m_passesLeft; }
    // Makes it `passes` passes from the one under way on, without a break in the sound.
    void setPassesLeft(int passes) { m_passesLeft = passes; }

    // Decodes up to `size` bytes, whole frames only, into `data`; fewer only once the file is
    // done with.
    qint64 fill(char *data, qint64 size);
    // What went wrong with the file since the last call, once per fault.
    QStringList takeProblems();

private:
    void endPass(bool damaged);
    void giveUp(const QString &problem);
    void report(const QString &problem);

    const QString m_path;
    const std::unique_ptr<Mp3Decoder> m_decoder;
    int m_passesLeft;
    qint64 m_passFrames = 0;
    bool m_firstPass = true;
    QStringList m_reported;
    QStringList m_problems;
};

} // namespace platform
