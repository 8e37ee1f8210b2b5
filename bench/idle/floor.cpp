// The floor for bench/idle/run: the least a Qt Widgets program with a 10 ms heartbeat costs
// while it waits. Its only work is one empty 10 ms timer; it shows a frameless 400 x 254 window
// at 50, 50, like doduvar's main window. A click anywhere in the window hides it (the benchmark
// clicks at the same place as doduvar's "_" button), which gives the hidden, "in the tray" state.

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class FloorWindow final : public QWidget {
public:
    FloorWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint) {
        setWindowTitle(QStringLiteral("bench_idle_floor"));
        setFixedSize(400, 254);
        move(50, 50);
    }

protected:
    void mousePressEvent(QMouseEvent *) override { hide(); }
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    FloorWindow window;
    QTimer heartbeat;
    // Precise, as doduvar's heartbeat is: one wake-up every 10 ms.
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [] {});
    heartbeat.start(10);
    window.show();
    return application.exec();
}
