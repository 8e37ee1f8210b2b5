#include "schedule/trigger.h"

#include "platform/heartbeat.h"
#include "platform/power.h"
#include "platform/sound.h"
#include "ui/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>

namespace schedule {

Trigger::Trigger(ui::MainWindow &window, const platform::Services &services)
    : QObject(&window)
    , m_window(window)
    , m_power(services.power)
    , m_sound(services.sound) {
    connect(window.时钟2, &platform::TimerControl::tick, this, &Trigger::tick);
}

void Trigger::tick() {
    if (m_window.编辑框3->text() != m_window.编辑框7->text())
        return;
    // Each mode is tested on its own, in order: the radio group checks at most one of them.
    const QList<QRadioButton *> modes = m_window.actionModes();
    for (int i = 0; i < modes.size(); ++i) {
        if (!modes.at(i)->isChecked())
            continue;
        const int code = i + 1;
        if (code <= platform::Power::Hibernate)
            m_power.request(code);
        else
            soundTheAlarm();
    }
}

void Trigger::soundTheAlarm() {
    m_sound.play(alarmRepeatCount, m_window.编辑框1->text());
    m_window.stopAlarmItem->setVisible(true);
}

} // namespace schedule
