// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_restore.h"

#include "platform/qt/log.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// An honoured activation arrives within a few round trips to the compositor.
constexpr int activationGraceMs = 300;

bool compositorMayMinimiseUnseen() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The window the activation is for: the dialog the program waits on, if any, else `window`.
bool frontActive(const QWidget &window) {
    const QWidget *modal = QApplication::activeModalWidget();
    return (modal ? modal : &window)->isActiveWindow();
}

} // namespace

void remapUnlessActivated(QWidget &window, std::function<void()> remapped) {
    if (!compositorMayMinimiseUnseen() || frontActive(window))
        return;
    QTimer::singleShot(activationGraceMs, &window,
                       [target = QPointer<QWidget>(&window), remapped = std::move(remapped)] {
                           if (!target || !target->isVisible() || frontActive(*target))
                               return;
                           qCInfo(lcTray, "the compositor did not activate the window: "
                                          "mapping it again");
                           target->setVisible(false);
                           target->setVisible(true);
                           target->raise();
                           target->activateWindow();
                           if (remapped)
                               remapped();
                       });
}

} // namespace platform
