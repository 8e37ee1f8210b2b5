// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound.h"

#include <memory>

namespace platform {

// The sound service whose back-end (the MP3 decoder and the sound server's client library) is a
// module of its own, loaded at the first play: a program that never plays a sound never has any
// of it in memory. When the module cannot be loaded, every play request says so on the log and in
// a failure report. The back-end's failure reports come back through this one.
class ModuleSound final : public Sound {
public:
    // What the module exports as "doduvar_create_sound": a new sound service.
    using Factory = Sound *(*)();

    explicit ModuleSound(const QString &modulePath);
    ~ModuleSound() override;
    Q_DISABLE_COPY_MOVE(ModuleSound)

    // The module installed with the program: beside it in a build tree, in its library folder
    // once installed.
    static QString installedModule();

    void play(int count, const QString &path) override;
    void stop() override;

private:
    Sound &backEnd();

    const QString m_modulePath;
    std::unique_ptr<Sound> m_backEnd;
};

} // namespace platform
