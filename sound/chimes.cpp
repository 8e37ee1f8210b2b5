// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/chimes.h"

#include "platform/dialogs.h"
#include "platform/heartbeat.h"
#include "platform/sound.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QLineEdit>

namespace sound {

namespace {

QStringList hourly(const QString &minutesAndSeconds) {
    QStringList times;
    for (int hour = 0; hour < 24; ++hour)
        times.append(QStringLiteral("%1时").arg(hour, 2, 10, QLatin1Char('0')) + minutesAndSeconds);
    return times;
}

} // namespace

Chimes::Chimes(ui::MainWindow &window, platform::Dialogs &dialogs, platform::Sound &sound)
    : QObject(&window)
    , m_window(window)
    , m_dialogs(dialogs)
    , m_sound(sound)
    , m_fullHours(hourly(QStringLiteral("00分00秒")))
    , m_halfHours(hourly(QStringLiteral("30分00秒"))) {
    connect(window.选择框1, &QCheckBox::clicked, this, [this] {
        switched(m_window.选择框1, QStringLiteral("你还未载入音频文件，无法使用整点报时功能"));
    });
    connect(window.选择框2, &QCheckBox::clicked, this, [this] {
        switched(m_window.选择框2, QStringLiteral("你还未载入音频文件，无法使用半点报时功能"));
    });
    connect(window.时钟3, &platform::TimerControl::tick, this, &Chimes::tick);
}

void Chimes::switched(QCheckBox *box, const QString &refusal) {
    if (!box->isChecked())
        return;
    if (!m_window.编辑框1->text().isEmpty()) {
        m_window.时钟3->setInterval(platform::Heartbeat::periodMilliseconds);
        return;
    }
    // While a dialog is up the refusal ends as it would after its box, without a second box.
    if (!m_dialogs.isDialogOpen())
        m_dialogs.messageBox(refusal, platform::MessageBoxKind::Information,
                             QStringLiteral("提示："));
    box->setChecked(false);
}

void Chimes::tick() {
    // Each list sounds only while its own box is ticked: unticking a box ends its chime.
    const QString now = m_window.编辑框3->text();
    if (m_window.选择框1->isChecked() && m_fullHours.contains(now))
        m_sound.play(platform::Sound::once, m_window.编辑框1->text());
    if (m_window.选择框2->isChecked() && m_halfHours.contains(now))
        m_sound.play(platform::Sound::once, m_window.编辑框1->text());
}

} // namespace sound
