#pragma once

#include "platform/dialogs.h"

#include <QAction>

namespace ui {

// Connects a tray-menu item to its handler. While any message box of the program is up, a tray
// command does nothing: no handler paused in a box resumes on a window that has gone meanwhile,
// and no second question opens over the first.
template <typename Handler>
void connectTrayCommand(QAction *item, const platform::Dialogs &dialogs, QObject *context,
                        Handler handler) {
    QObject::connect(item, &QAction::triggered, context, [&dialogs, handler] {
        if (!dialogs.isMessageBoxOpen())
            handler();
    });
}

} // namespace ui
