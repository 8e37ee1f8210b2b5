// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why a requested sound cannot be heard, in the words the user is told.
namespace platform::playback::failure {

inline QString noServer() {
    return QStringLiteral("找不到声音服务");
}
inline QString serverRefused() {
    return QStringLiteral("声音服务不接受这个声音");
}
inline QString unreadable() {
    return QStringLiteral("文件不存在或无法读取");
}
inline QString notPlayable() {
    return QStringLiteral("文件不是可以播放的 MP3");
}
inline QString noThread() {
    return QStringLiteral("无法启动播放");
}

} // namespace platform::playback::failure
