// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::pulse {

// Interleaved 16-bit samples in the machine's byte order.
struct PcmFormat {
    int sampleRate = 0;
    int channels = 0;
    int bytesPerFrame() const { return channels * 2; }
};

// Sound for the player to play, made as the player asks for it, on the player's thread.
class PcmSource {
public:
    PcmSource() = default;
    virtual ~PcmSource() = default;
    Q_DISABLE_COPY_MOVE(PcmSource)

    // One format for the whole sound.
    virtual PcmFormat format() const = 0;
    // What the sound server shows for the sound, and what the player's warnings name.
    virtual QString name() const = 0;
    // Fills up to `size` bytes, whole frames only, into `data`. Fewer when the source is done
    // (then finished() is true) or has spent its share of work for this call.
    virtual qint64 fill(char *data, qint64 size) = 0;
    // Nothing more to come.
    virtual bool finished() const = 0;
};

} // namespace platform::pulse
