// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/activation_token_guard.h"
#include "platform/qt/session_bus_start.h"
#include "platform/tray_icon.h"

#include <QDBusServiceWatcher>
#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QSystemTrayIcon>
#include <memory>

namespace platform {

// QSystemTrayIcon: StatusNotifierItem where the desktop has a watcher with a host, XEmbed
// otherwise. Qt settles on one of the two for the whole process when the first QSystemTrayIcon
// is made, so on a display with neither (a Wayland session whose panel starts after the program)
// none is made until a StatusNotifierItem host appears; the icon then shows at once. The tray is
// looked for once the first frame of the window is on the screen (see afterFirstFrame()) and the
// session bus has answered: Qt asks the session bus, and waits for it, when it makes the first
// QSystemTrayIcon, whichever tray it then takes.
//
// Whether the tray is still there is followed by events, never polled: on XEmbed, the owner of the
// tray selection as Qt's platform plugin reports it; on StatusNotifierItem, the owners of the
// watcher's name and of the hosts' names (org.kde.StatusNotifierHost-*) on the session bus. A
// watcher can go on saying that a host is registered after the host has left (Plasma's kded), so
// once a host's name has been seen the tray counts as there only while some host name is owned.
// A desktop whose host owns no such name at all (the watcher and host in one process) counts as a
// tray while its watcher is there.
class SystemTrayIcon final : public TrayIcon {
    Q_OBJECT

public:
    // `whenSessionBusUp` empty: the session bus is taken as it stands.
    explicit SystemTrayIcon(WhenSessionBusUp whenSessionBusUp = {}, QObject *parent = nullptr);
    ~SystemTrayIcon() override;

    bool isAvailable() const override;
    bool hostDrawsMenu() const override { return m_statusNotifier; }
    void install(const QIcon &image, const QString &tooltip, QMenu *menu) override;
    void remove() override;

private slots:
    // A StatusNotifierItem watcher or host came: make the icon if the tray is there now.
    void statusNotifierChanged();
    // A name under org.kde changed hands.
    void kdeNameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);
    // The XEmbed tray selection changed hands.
    void xembedTrayChanged();

private:
    // Finds the desktop's tray, makes the icon there and shows it if it is installed; once.
    void settle();
    void createIcon(bool statusNotifier);
    void applyToIcon();
    void followStatusNotifierHosts();
    // Takes the session bus's names as they stand (the answer to ListNames).
    void takeNames(const QStringList &names);
    bool statusNotifierHostThere() const;
    void availabilityMayHaveChanged(bool wasAvailable);

    WhenSessionBusUp m_whenSessionBusUp;
    QDBusServiceWatcher m_watcherAppears;
    QDBusServiceWatcher m_kdeNames;
    bool m_watcherOwned = true;
    bool m_hostNameSeen = false;
    QSet<QString> m_hostNames;
    std::unique_ptr<ActivationTokenGuard> m_tokenGuard;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_statusNotifier = false;
    bool m_settled = false;
    bool m_installed = false;
    QIcon m_image;
    QString m_tooltip;
    QPointer<QMenu> m_menu;
};

} // namespace platform
