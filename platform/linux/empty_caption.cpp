// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/window_caption.h"

#include <QCoreApplication>
#include <QWidget>
#include <cerrno>

namespace platform {

namespace {

// For as long as it lives, the application has no name at all. Qt names a window without a title
// after the application, and an application whose name is set empty after its executable, which
// it reads from the command line's first word each time: that word (glibc's
// program_invocation_name is the very string) is empty meanwhile too.
class NamelessApplication {
public:
    NamelessApplication()
        : m_name(QCoreApplication::applicationName())
        , m_firstLetter(program_invocation_name ? *program_invocation_name : '\0') {
        if (program_invocation_name)
            *program_invocation_name = '\0';
        QCoreApplication::setApplicationName(QString());
    }
    ~NamelessApplication() {
        if (program_invocation_name)
            *program_invocation_name = m_firstLetter;
        QCoreApplication::setApplicationName(m_name);
    }
    NamelessApplication(const NamelessApplication &) = delete;
    NamelessApplication &operator=(const NamelessApplication &) = delete;

private:
    QString m_name;
    char m_firstLetter;
};

} // namespace

void showWithEmptyCaption(QWidget &window) {
    // Showing makes the native window (X11 writes its name then) and, on Wayland, the toplevel
    // surface with its title; nothing else runs meanwhile.
    const NamelessApplication nameless;
    window.show();
}

} // namespace platform
