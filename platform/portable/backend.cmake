# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The back-end for systems without one of their own: Qt's timers, no sound, power over the
# freedesktop D-Bus services where the system has them.
target_sources(doduvar_platform PRIVATE
    portable/portable_backend.cpp
)
