// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the sound module, which ModuleSound loads at the first play.

#include "platform/playback/mp3_playback.h"
#include "platform/qt/module_sound.h"

extern "C" Q_DECL_EXPORT platform::Sound *doduvar_create_sound() {
    return new platform::playback::Mp3Playback;
}

static_assert(std::is_same_v<decltype(&doduvar_create_sound), platform::ModuleSound::Factory>);
