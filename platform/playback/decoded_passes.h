// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/mpg123/mp3_decoder.h"
#include "platform/pulse/pcm_source.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace platform::playback {

// A number of passes of one MP3 file, back to back, decoded as the player asks for them. A pass
// ends at the end of the file or at damage that the decoder cannot get past; the next pass starts
// from the beginning. The sound gives up only on a pass that yields no sound at all.
class DecodedPasses final : public pulse::PcmSource {
public:
    // What went wrong with the file, for the log, once per fault; with the reason for the user
    // when it cannot sound (any more).
    using ProblemReport = std::function<void(const QString &problem, const QString &failure)>;

    DecodedPasses(const QString &path, std::unique_ptr<mpg123::Mp3Decoder> decoder, int passes,
                  ProblemReport report);

    const QString &path() const { return m_path; }
    // Makes it `passes` passes from the one heard now on, the one heard now included, when that
    // is more than are left, without a break in the sound; `framesAhead` of what was made is not
    // heard yet. True when the sound had been made to its end and there is more now.
    bool extendTo(int passes, qint64 framesAhead);

    pulse::PcmFormat format() const override;
    QString name() const override;
    qint64 fill(char *data, qint64 size) override;
    bool finished() const override { return m_passesLeft <= 0; }

private:
    void endPass(bool damaged);
    void giveUp(const QString &problem, const QString &failure);
    void report(const QString &problem, const QString &failure = QString());

    const QString m_path;
    const std::unique_ptr<mpg123::Mp3Decoder> m_decoder;
    int m_passesLeft;
    qint64 m_passFrames = 0;
    qint64 m_madeFrames = 0;
    // Where in what was made the passes that are made but maybe not heard yet end.
    std::deque<qint64> m_passEnds;
    bool m_firstPass = true;
    const ProblemReport m_report;
    QStringList m_reported;
};

} // namespace platform::playback
