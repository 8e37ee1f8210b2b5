// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;

namespace platform {

// The user interface is Chinese whatever the system locale: the locale of the widgets and dialogs
// (file types, numbers, dates). Call before any widget exists.
void useChineseLocale();

// Loads Qt's own texts in Chinese into `translator` and installs it, which must outlive every
// widget; false (and Qt's texts stay English) where the translations are not installed.
bool installChineseQtTexts(QTranslator &translator);

} // namespace platform
