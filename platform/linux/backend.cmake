# The Linux back-end: timerfd heartbeat, signalfd termination watcher, libmpg123 sound, power over
# the freedesktop D-Bus services.
target_sources(doduvar_platform PRIVATE
    linux/aligned_heartbeat.cpp linux/aligned_heartbeat.h
    linux/linux_backend.cpp
    linux/signal_termination_watcher.cpp linux/signal_termination_watcher.h
    linux/unique_fd.h
    mpg123/mp3_decoder.cpp mpg123/mp3_decoder.h
    mpg123/mpg123_sound.cpp mpg123/mpg123_sound.h
    mpg123/sound_player.cpp mpg123/sound_player.h
    mpg123/sound_stream.cpp mpg123/sound_stream.h
)
target_link_libraries(doduvar_platform PRIVATE PkgConfig::MPG123)
