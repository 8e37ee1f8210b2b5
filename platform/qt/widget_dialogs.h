#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// QMessageBox and Qt's own file dialog, with Chinese texts whatever the system locale. While the
// owner window is shown they are its dialogs: transient for it and centred over it.
class WidgetDialogs final : public Dialogs {
public:
    void setOwnerWindow(QWidget *window) override { m_owner = window; }
    MessageBoxAnswer messageBox(const QString &text, MessageBoxFlags flags,
                                const QString &title) override;
    bool isMessageBoxOpen() const override { return m_openBoxes > 0; }
    QString chooseFileToOpen() override;

private:
    // The owner while it is shown; none while it is hidden (in the tray) or gone.
    QWidget *shownOwner() const;

    QPointer<QWidget> m_owner;
    int m_openBoxes = 0;
};

} // namespace platform
