// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floors for bench/idle/run: the least a Qt Widgets program costs while it waits on a timer.
//
//   bench_idle_floor [INTERVAL_MS]      default 10
//
// Its only work is one empty timer of INTERVAL_MS (10: the heartbeat of a timer that polls every
// 10 ms; 1000: a clock that shows seconds, the limit); it shows a frameless 400 x 254 window at
// 50, 50, like doduvar's main window. A click anywhere in the window hides it (the benchmark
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
    const int interval = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;

    FloorWindow window;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(interval);
    window.show();
    return application.exec();
}
