// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound.h"

#include <QList>
#include <QPair>

class RecordingSound final : public platform::Sound {
public:
    void play(int count, const QString &path) override { plays.append({count, path}); }
    void stop() override { ++stops; }
    // What the back-end does when a file cannot be played.
    void fail(const QString &reason) const { reportFailure(reason); }

    QList<QPair<int, QString>> plays;
    int stops = 0;
};
