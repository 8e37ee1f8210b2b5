// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace platform {
class Dialogs;
}

namespace ui {

// The open-file dialog control: shows the dialog on request and then holds the chosen file name.
// After a cancel it still holds the last file chosen (empty before the first).
class CommonDialog final : public QObject {
    Q_OBJECT

public:
    CommonDialog(platform::Dialogs &dialogs, QObject *parent);

    // Modal: returns once the user has closed the dialog.
    void showOpen();
    QString fileName() const { return m_fileName; }

private:
    platform::Dialogs &m_dialogs;
    QString m_fileName;
};

} // namespace ui
