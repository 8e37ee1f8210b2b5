// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QCoreApplication;

namespace platform {

// Watches the events of the application it is given, whatever its class.
//   userInput(): a click (button release), a key press or release, a wheel turn has come in. A
//     beat asked for now comes at the next turn of the event loop, so after the event's handlers
//     have returned (also those that ran a dialog of their own to the end).
//   quitRequested(): a Quit event, the desktop session's manager asking the program to end. It is
//     taken here: left to Qt, it would first ask every window to close, and the main window
//     answers a close request with its farewell box.
class ApplicationEvents final : public QObject {
    Q_OBJECT

public:
    explicit ApplicationEvents(QCoreApplication &application, QObject *parent = nullptr);
    ~ApplicationEvents() override;
    Q_DISABLE_COPY_MOVE(ApplicationEvents)

signals:
    void userInput();
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoreApplication &m_application;
};

} // namespace platform
