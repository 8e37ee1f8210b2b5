// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace platform {

// Reports a request from outside to end the program at once: in back-ends that watch them,
// termination signals. (The desktop session's quit request comes through ApplicationEvents.)
class TerminationWatcher : public QObject {
    Q_OBJECT

public:
    explicit TerminationWatcher(QObject *parent = nullptr)
        : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(TerminationWatcher)

signals:
    void terminationRequested();
};

} // namespace platform
