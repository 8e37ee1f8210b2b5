#pragma once

#include <QApplication>

namespace platform {

// The application object. A Quit event (the desktop session's manager asks the program to end)
// becomes quitRequested(): left to Qt, it would first ask every window to close, and the main
// window answers a close request with its farewell box. userInputHandled() follows every click
// (button release), key press or release and wheel turn, once its handlers have returned.
class Application final : public QApplication {
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    void quitRequested();
    void userInputHandled();

protected:
    bool event(QEvent *event) override;
};

} // namespace platform
