#include "app/command_line.h"
#include "app/desktop_identity.h"
#include "app/lifecycle.h"
#include "app/program.h"
#include "platform/backend.h"
#include "platform/qt/application.h"
#include "platform/qt/platform_services.h"
#include "platform/termination.h"
#include "ui/main_window.h"
#include "ui/styling.h"

int main(int argc, char *argv[]) {
    // --help, --version and a mistyped option are answered before anything starts.
    if (const std::optional<int> status = app::answerCommandLine(argc, argv))
        return *status;
    platform::prepareProcess();
    // The font set-up goes on beside the start of the application object.
    std::future<void> fontsPrepared = platform::prepareFonts();
    platform::Application application(argc, argv);
    app::announceDesktopIdentity();
    // The program ends when the main window is destroyed, and only then.
    QApplication::setQuitOnLastWindowClosed(false);
    if (fontsPrepared.valid())
        fontsPrepared.wait();
    ui::installSongSubset();
    QApplication::setFont(ui::controlFont());

    platform::PlatformServices platformServices;
    app::Program program(platformServices.services());
    QObject::connect(program.window(), &QObject::destroyed, &application,
                     [] { QCoreApplication::exit(0); });
    QObject::connect(&platformServices.terminationWatcher(),
                     &platform::TerminationWatcher::terminationRequested, program.lifecycle(),
                     &app::Lifecycle::endAtOnce);
    program.start();
    application.exec();
    return 0;
}
