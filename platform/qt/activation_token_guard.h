// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>

namespace platform {

// The tray host hands the icon an activation token before it asks for the window
// (ProvideXdgActivationToken, then Activate); Qt keeps it in XDG_ACTIVATION_TOKEN and sends it to
// the compositor with the next window activation. Any client of the session bus can call that
// method, and a token too long for one Wayland message ends the connection, and with it the
// program. A token no compositor would issue is refused at once, after each call that reaches
// Qt's tray item, and again before the icon reports an activation.
class ActivationTokenGuard final : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype maximumTokenLength = 1024;

    explicit ActivationTokenGuard(QObject *parent = nullptr);

    // Printable ASCII, not empty, at most maximumTokenLength bytes.
    static bool isPlausible(const QByteArray &token);
    // Removes an implausible token from where Qt looks for it; a plausible one stays.
    static void refuseImplausibleToken();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_delivering = false;
};

} // namespace platform
