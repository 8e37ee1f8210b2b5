# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Linux back-end: timerfd heartbeat, signalfd termination watcher, power over the freedesktop
# D-Bus services, and the sound module (libmpg123 and the sound server's client library), which
# the program loads at its first play.
target_sources(doduvar_platform PRIVATE
    linux/aligned_heartbeat.cpp linux/aligned_heartbeat.h
    linux/freed_memory.cpp
    linux/linux_backend.cpp
    linux/signal_termination_watcher.cpp linux/signal_termination_watcher.h
    linux/title_bars.cpp
    linux/wayland_globals.cpp linux/wayland_globals.h
    linux/unique_fd.h
    linux/empty_caption.cpp
    qt/module_sound.cpp qt/module_sound.h
)
# Fontconfig: Qt's font database on Linux, prepared at start (prepareFonts).
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(doduvar_platform PRIVATE PkgConfig::FONTCONFIG)
add_subdirectory(mpg123)
add_subdirectory(pulse)
add_subdirectory(playback)
add_dependencies(doduvar_platform doduvar_sound_module)
include(GNUInstallDirs)
file(RELATIVE_PATH DODUVAR_SOUND_MODULE_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/doduvar)
target_compile_definitions(doduvar_platform PRIVATE
    DODUVAR_SOUND_MODULE_FROM_PROGRAM="${DODUVAR_SOUND_MODULE_FROM_PROGRAM}")
