#include "ui/common_dialog.h"

#include "platform/dialogs.h"

namespace ui {

CommonDialog::CommonDialog(platform::Dialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs) {}

void CommonDialog::showOpen() {
    const QString chosen = m_dialogs.chooseFileToOpen();
    if (!chosen.isEmpty())
        m_fileName = chosen;
}

} // namespace ui
