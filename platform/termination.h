#pragma once

#include <QObject>

namespace platform {

// Reports a request from outside to end the program at once: the desktop session ending (the
// session manager's quit request, which platform::Application reports) and, in back-ends that
// watch them, termination signals.
class TerminationWatcher : public QObject {
    Q_OBJECT

public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TerminationWatcher)

signals:
    void terminationRequested();
};

} // namespace platform
