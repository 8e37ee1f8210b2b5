#pragma once

#include "platform/dialogs.h"

namespace platform {

// QMessageBox and Qt's own file dialog, with Chinese texts whatever the system locale.
class WidgetDialogs final : public Dialogs {
public:
    MessageBoxAnswer messageBox(const QString &text, MessageBoxFlags flags,
                                const QString &title) override;
    bool isMessageBoxOpen() const override { return m_openBoxes > 0; }
    QString chooseFileToOpen() override;

private:
    int m_openBoxes = 0;
};

} // namespace platform
