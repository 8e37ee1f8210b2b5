// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/ringtone.h"

#include "ui/common_dialog.h"
#include "ui/main_window.h"

#include <QLineEdit>
#include <QPushButton>

namespace sound {

Ringtone::Ringtone(ui::MainWindow &window)
    : QObject(&window)
    , m_window(window) {
    connect(window.按钮2, &QPushButton::clicked, this, &Ringtone::load);
}

void Ringtone::load() {
    m_window.通用对话框1->showOpen();
    // After a cancel the dialog still holds the last file chosen: the ringtone stays as it was.
    m_window.编辑框1->setText(m_window.通用对话框1->fileName());
}

} // namespace sound
