// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common_dialog.h"

#include "platform/dialogs.h"

namespace ui {

CommonDialog::CommonDialog(platform::Dialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs) {}

void CommonDialog::showOpen() {
    // One dialog at a time: a second request while one is up keeps the last file chosen.
    if (m_dialogs.isDialogOpen())
        return;
    const QString chosen = m_dialogs.chooseFileToOpen();
    if (!chosen.isEmpty())
        m_fileName = chosen;
}

} // namespace ui
