// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace platform {
Q_NAMESPACE

// The kinds of message box.
enum class MessageBoxKind {
    Information,   // information icon, one OK button (确定)
    YesNoQuestion, // Yes and No buttons (是, 否), no icon
};
Q_ENUM_NS(MessageBoxKind)

enum class MessageBoxAnswer { Ok, Yes, No };
Q_ENUM_NS(MessageBoxAnswer)

// Modal dialogs. While one is up the event loop runs on, so the timers keep ticking.
class Dialogs {
public:
    Dialogs() = default;
    virtual ~Dialogs() = default;
    Q_DISABLE_COPY_MOVE(Dialogs)

    // The window the dialogs belong to while it is shown: they open over it, as its dialogs.
    // While it is hidden they open on their own, in front of other windows.
    virtual void setOwnerWindow(QWidget *window) = 0;

    // Shows `text` ("\r\n" is a line break) and returns the button that dismissed the box.
    virtual MessageBoxAnswer messageBox(const QString &text, MessageBoxKind kind,
                                        const QString &title) = 0;
    // True while any message box of the program is up.
    virtual bool isMessageBoxOpen() const = 0;
    // True while any dialog of the program is up: a message box or the open-file dialog.
    virtual bool isDialogOpen() const = 0;
    // Brings every open dialog to the front, un-minimised, the last opened on top: the program
    // waits on it, so it must never be left where the user cannot see it.
    virtual void bringOpenDialogsToFront() = 0;
    // Unmaps the last opened dialog and maps it again as a new window, still open and still
    // waited on: a compositor that minimised it without a word to the program shows it then.
    virtual void mapLastDialogAgain() = 0;
    // Lets the user choose a file to open; the chosen file's full path, or an empty text when the
    // dialog was cancelled. No title, filter or starting folder of its own.
    virtual QString chooseFileToOpen() = 0;
};

} // namespace platform
