// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "app/program.h"
#include "platform/backend.h"
#include "platform/qt/chinese_locale.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/platform_services.h"
#include "platform/qt/session_bus_start.h"
#include "platform/qt/settings_nowhere.h"
#include "ui/styling.h"

#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[]) {
    // --help, --version and a mistyped option are answered before anything starts.
    if (const std::optional<int> status = app::answerCommandLine(argc, argv))
        return *status;
    platform::prepareProcess();
    // The font set-up goes on beside the start of the application object.
    std::future<void> fontsPrepared = platform::prepareFonts();
    QApplication application(argc, argv);
    // On a thread of its own from here: a session bus that does not answer holds nothing up.
    platform::SessionBusStart sessionBus;
    platform::announceDesktopIdentity();
    // The program ends when the main window is destroyed, and only then.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::keepSettingsNowhere();
    platform::useChineseLocale();
    QTranslator chineseQtTexts;
    platform::installChineseQtTexts(chineseQtTexts);
    if (fontsPrepared.valid())
        fontsPrepared.wait();
    ui::installSongSubset();
    QApplication::setFont(ui::controlFont());

    sessionBus.beforeFirstWidget();
    int status = 0;
    {
        platform::PlatformServices platformServices(application, sessionBus);
        app::Program program(platformServices.services());
        program.endApplicationWithWindow(application);
        program.start();
        status = QApplication::exec();
    }
    // Qt's D-Bus thread may still be waiting for a session bus that never answered, and the
    // process would wait for it at its end.
    if (!sessionBus.isUp()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
