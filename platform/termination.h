#pragma once

#include <QObject>

namespace platform {

// Reports a request from outside to end the program at once: the desktop session ending (the
// session manager's quit request reaches the application as a Quit event) and, in back-ends that
// watch them, termination signals.
class TerminationWatcher : public QObject {
    Q_OBJECT

public:
    explicit TerminationWatcher(QObject *parent = nullptr);

signals:
    void terminationRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace platform
