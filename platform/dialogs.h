#pragma once

#include <QString>

class QWidget;

namespace platform {

// The flags of a message box.
enum MessageBoxFlags : int {
    YesNoQuestion = 4,  // Yes and No buttons, no icon
    Information = 0x40, // information icon, one OK button
};

enum class MessageBoxAnswer { Ok, Yes, No };

// Modal dialogs. While one is up the event loop runs on, so the timers keep ticking.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The window the dialogs belong to while it is shown: they open over it, as its dialogs.
    // While it is hidden they open on their own, in front of other windows.
    virtual void setOwnerWindow(QWidget *window) = 0;

    // Shows `text` ("\r\n" is a line break) and returns the button that dismissed the box.
    virtual MessageBoxAnswer messageBox(const QString &text, MessageBoxFlags flags,
                                        const QString &title) = 0;
    // True while any message box of the program is up.
    virtual bool isMessageBoxOpen() const = 0;
    // True while any dialog of the program is up: a message box or the open-file dialog.
    virtual bool isDialogOpen() const = 0;
    // Brings every open dialog to the front, un-minimised, the last opened on top: the program
    // waits on it, so it must never be left where the user cannot see it.
    virtual void bringOpenDialogsToFront() = 0;
    // Lets the user choose a file to open; the chosen file's full path, or an empty text when the
    // dialog was cancelled. No title, filter or starting folder of its own.
    virtual QString chooseFileToOpen() = 0;
};

} // namespace platform
