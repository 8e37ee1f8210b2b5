// The entry point of the sound module, which ModuleSound loads at the first play.

#include "platform/mpg123/mpg123_sound.h"
#include "platform/qt/module_sound.h"

extern "C" Q_DECL_EXPORT platform::Sound *doduvar_create_sound(platform::Clock *clock) {
    return new platform::Mpg123Sound(*clock);
}

static_assert(std::is_same_v<decltype(&doduvar_create_sound), platform::ModuleSound::Factory>);
