// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/module_sound.h"

#include "platform/qt/unavailable_sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

namespace {

const char *const moduleFileName = "libdoduvar-sound.so";

} // namespace

ModuleSound::ModuleSound(const QString &modulePath)
    : m_modulePath(modulePath) {}

// The module stays loaded to the end of the process (QLibrary never unloads by itself): the
// back-end it made is destroyed here, with its code still in memory.
ModuleSound::~ModuleSound() = default;

QString ModuleSound::installedModule() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    QString installed =
        QStringLiteral("%1/%2/%3")
            .arg(programFolder, QStringLiteral(DODUVAR_SOUND_MODULE_FROM_PROGRAM), moduleFileName);
    if (QFileInfo::exists(installed))
        return installed;
    return QStringLiteral("%1/%2").arg(programFolder, moduleFileName);
}

void ModuleSound::play(int count, const QString &path) {
    backEnd().play(count, path);
}

void ModuleSound::stop() {
    // Nothing can sound before the first play.
    if (m_backEnd)
        m_backEnd->stop();
}

Sound &ModuleSound::backEnd() {
    if (m_backEnd)
        return *m_backEnd;
    QLibrary module(m_modulePath);
    const auto create = reinterpret_cast<Factory>(module.resolve("doduvar_create_sound"));
    if (create)
        m_backEnd.reset(create());
    else
        m_backEnd = std::make_unique<UnavailableSound>(
            QStringLiteral("the sound module cannot be loaded: %1").arg(module.errorString()),
            QStringLiteral("程序的声音模块无法载入。"));
    m_backEnd->setFailureReport([this](const QString &reason) { reportFailure(reason); });
    return *m_backEnd;
}

} // namespace platform
