// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>

namespace platform {

// Qt's own open-file dialog in Chinese whatever the system's locale: its texts come from Qt's
// Chinese translations, and its dates, sizes and file types are written the Chinese way too (Qt
// writes them in the system's locale, and has no Chinese word for a folder).
class ChineseFileDialog final : public QFileDialog {
    Q_OBJECT

public:
    explicit ChineseFileDialog(QWidget *parent = nullptr);

    static QLocale chinese();
};

} // namespace platform
