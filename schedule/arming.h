#pragma once

#include <QObject>
#include <functional>

namespace platform {
class Dialogs;
}
namespace ui {
class MainWindow;
}

namespace schedule {

// 按钮1: "启动" arms the schedule, "取消" asks and cancels it.
class Arming final : public QObject {
    Q_OBJECT

public:
    // `alarmStop` is what cancelling an armed alarm runs in place of the plain disarm.
    Arming(ui::MainWindow &window, platform::Dialogs &dialogs, std::function<void()> alarmStop);

    void clicked();
    void arm();
    void cancel();

private:
    QString setTimeAndMode(const QString &before, const QString &between,
                           const QString &after) const;

    ui::MainWindow &m_window;
    platform::Dialogs &m_dialogs;
    std::function<void()> m_alarmStop;
};

} // namespace schedule
