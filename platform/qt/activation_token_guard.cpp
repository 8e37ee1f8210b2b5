// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/activation_token_guard.h"

#include "platform/qt/log.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace platform {

namespace {

constexpr char tokenVariable[] = "XDG_ACTIVATION_TOKEN";

// Qt 6's StatusNotifierItem: the object its D-Bus calls are delivered to, as queued calls.
bool isQtTrayItem(const QObject *object) {
    return qstrcmp(object->metaObject()->className(), "QDBusTrayIcon") == 0;
}

} // namespace

ActivationTokenGuard::ActivationTokenGuard(QObject *parent)
    : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool ActivationTokenGuard::isPlausible(const QByteArray &token) {
    return !token.isEmpty() && token.size() <= maximumTokenLength &&
           std::all_of(token.cbegin(), token.cend(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

void ActivationTokenGuard::refuseImplausibleToken() {
    if (!qEnvironmentVariableIsSet(tokenVariable))
        return;
    const QByteArray token = qgetenv(tokenVariable);
    if (isPlausible(token))
        return;
    qunsetenv(tokenVariable);
    qCWarning(lcTray, "refused an activation token of %lld bytes that no compositor issues",
              static_cast<long long>(token.size()));
}

bool ActivationTokenGuard::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::MetaCall || m_delivering || !isQtTrayItem(watched))
        return false;
    // Deliver the call here, so that its token is looked at before any other event runs.
    m_delivering = true;
    watched->event(event);
    m_delivering = false;
    refuseImplausibleToken();
    return true;
}

} // namespace platform
