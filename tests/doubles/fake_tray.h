// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "call_log.h"
#include "platform/tray_icon.h"

// A notification area that records what the program does with its icon.
class FakeTray final : public platform::TrayIcon {
    Q_OBJECT

public:
    explicit FakeTray(CallLog &log)
        : m_log(log) {}

    bool isAvailable() const override { return available; }
    bool hostDrawsMenu() const override { return drawsMenu; }
    void install(const QIcon &image, const QString &tip, QMenu *contextMenu) override {
        m_log.append(QStringLiteral("tray install"));
        icon = image;
        tooltip = tip;
        menu = contextMenu;
        installed = true;
    }
    void remove() override {
        m_log.append(QStringLiteral("tray remove"));
        installed = false;
    }

    // The tray host comes or goes.
    void setAvailable(bool there) {
        available = there;
        emit availabilityChanged();
    }
    // A mouse action on the icon.
    void click(int code) { emit activated(static_cast<ActionCode>(code)); }

    bool available = true;
    bool drawsMenu = false;
    bool installed = false;
    QIcon icon;
    QString tooltip;
    QMenu *menu = nullptr;

private:
    CallLog &m_log;
};
