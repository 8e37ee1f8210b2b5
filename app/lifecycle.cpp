// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lifecycle.h"

#include "app/window_states.h"
#include "platform/dialogs.h"
#include "platform/heartbeat.h"
#include "platform/look.h"
#include "platform/tray_icon.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

namespace app {

using platform::MessageBoxAnswer;

const QString Lifecycle::contactNumber = QStringLiteral("800100200");
const QString Lifecycle::trayTooltip =
    QStringLiteral(" Doduvar\r\nby：Rirevi\r\nQQ：") + Lifecycle::contactNumber;

Lifecycle::Lifecycle(ui::MainWindow &window, WindowStates &windowStates, platform::Dialogs &dialogs,
                     platform::TrayIcon &tray, platform::Look &look)
    : QObject(&window)
    , m_window(window)
    , m_windowStates(windowStates)
    , m_dialogs(dialogs)
    , m_tray(tray)
    , m_look(look) {
    connect(window.按钮6, &QPushButton::clicked, this, &Lifecycle::hideToTray);
    connect(window.按钮5, &QPushButton::clicked, this, &Lifecycle::exitSequence);
    // A state is checked once it has settled: under a window manager a window shown again from
    // the tray can be reported minimised for a moment, until the manager has taken its word
    // that it is to be normal.
    connect(&window, &ui::MainWindow::windowStateChanged, this,
            [this] { QTimer::singleShot(settleMs, this, &Lifecycle::checkMinimised); });
    connect(&window, &ui::MainWindow::closeRequested, this, &Lifecycle::destroyWindow,
            Qt::QueuedConnection);
}

void Lifecycle::created() {
    m_look.apply(platform::Look::Themed);
    m_tray.install(m_window.windowIcon(), trayTooltip, m_window.trayMenu);
    m_window.stopAlarmItem->setVisible(false);
    m_window.showItem->setVisible(false);
    m_window.时钟1->setInterval(platform::Heartbeat::periodMilliseconds);
}

void Lifecycle::hideToTray() {
    if (!m_windowStates.hideToTray())
        return;
    m_window.hideItem->setVisible(false);
    m_window.showItem->setVisible(true);
}

void Lifecycle::checkMinimised() {
    if (m_window.isMinimized())
        m_windowStates.hideToTray();
}

void Lifecycle::exitSequence() {
    // Asked once: never a second question over the first, nor over another dialog.
    if (m_dialogs.isDialogOpen())
        return;
    const auto answer =
        m_dialogs.messageBox(QStringLiteral("    是否真的要退出？"),
                             platform::MessageBoxKind::YesNoQuestion, QStringLiteral("提示："));
    if (answer != MessageBoxAnswer::Yes)
        return;
    stopTimersAndRemoveTrayIcon();
    destroyWindow();
}

void Lifecycle::destroyWindow() {
    if (m_destroying)
        return;
    m_destroying = true;
    farewell();
    m_window.deleteLater();
}

void Lifecycle::farewell() {
    m_dialogs.messageBox(QStringLiteral("感谢使用本程序，欢迎下次继续使用！"),
                         platform::MessageBoxKind::Information, QStringLiteral("感谢："));
    stopTimersAndRemoveTrayIcon();
    // No close and no deleteLater() here: destroyWindow() destroys the window after it.
}

void Lifecycle::stopTimersAndRemoveTrayIcon() {
    m_window.时钟1->setInterval(0);
    m_window.时钟2->setInterval(0);
    m_tray.remove();
}

void Lifecycle::endAtOnce() {
    stopTimersAndRemoveTrayIcon();
    QCoreApplication::exit(0);
}

} // namespace app
