// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace ui {

namespace colour {
inline const QColor red{255, 0, 0};
inline const QColor green{0, 255, 0};
inline const QColor blue{0, 0, 255};
inline const QColor black{0, 0, 0};
inline const QColor white{255, 255, 255};
} // namespace colour

// The Song-style families, ending with one that is installed (Debian's fonts-noto-cjk). Before
// it comes the program's own cut of that face (see installSongSubset()).
QStringList songFamilies();
// Makes the program's own cut of the installed Song face available: the same glyphs for just the
// characters of the windows, so that the large installed face is opened only for anything else
// (a ringtone path, a message). Call once, before the first window is built.
void installSongSubset();
// A font of a control's own: Song, bold, `pixelSize` em height.
QFont boldFont(int pixelSize);
// The default control font.
QFont controlFont();
// The background of the two windows' title labels.
QColor titleBackground();

// Text drawn in `colour` whether the control is enabled or not.
void setTextColour(QWidget *widget, const QColor &colour);
// An edit box's text and background. `alsoWhenDisabled` keeps them for a control that is disabled
// only to make it display-only; otherwise a disabled box looks disabled in the usual way.
void setEditColours(QWidget *widget, const QColor &text, const QColor &background,
                    bool alsoWhenDisabled);
// A label drawn as a panel: text and filled background in every state.
void setPanelColours(QWidget *widget, const QColor &text, const QColor &background);

} // namespace ui
