// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/arming.h"

#include "platform/dialogs.h"
#include "platform/heartbeat.h"
#include "schedule/disarm.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace schedule {

namespace {

const QString title = QStringLiteral("提示：");

// A field's text with a leading "0" when it is exactly one digit; any other text as it is.
QString padded(const QString &field) {
    if (field.size() == 1 && field.at(0) >= QLatin1Char('0') && field.at(0) <= QLatin1Char('9'))
        return QLatin1Char('0') + field;
    return field;
}

void uncheck(QRadioButton *mode) {
    // A radio group never unchecks its checked button by itself.
    mode->setAutoExclusive(false);
    mode->setChecked(false);
    mode->setAutoExclusive(true);
}

} // namespace

Arming::Arming(ui::MainWindow &window, platform::Dialogs &dialogs)
    : QObject(&window)
    , m_window(window)
    , m_dialogs(dialogs) {
    connect(window.按钮1, &QPushButton::clicked, this, &Arming::clicked);
}

void Arming::clicked() {
    // A click that reaches the button while one of its boxes is up (through the accessibility
    // bus; the mouse cannot) would open a second question over the first.
    if (m_dialogs.isDialogOpen())
        return;
    const QString state = m_window.按钮1->text();
    if (state == QStringLiteral("启动"))
        arm();
    else if (state == QStringLiteral("取消"))
        cancel();
}

void Arming::arm() {
    // Second, minute, hour: the leading zeros stay even if arming is refused below.
    for (ui::SpinEdit *field : {m_window.编辑框6, m_window.编辑框5, m_window.编辑框4}) {
        const QString text = padded(field->text());
        if (text != field->text())
            field->setText(text);
    }

    if (m_window.单选框6->isChecked() && m_window.编辑框1->text().isEmpty()) {
        m_dialogs.messageBox(QStringLiteral("您选择了闹钟模式，却没有载入铃声，无法使用闹钟功能！"),
                             platform::MessageBoxKind::Information, QStringLiteral("警告："));
        uncheck(m_window.单选框6);
        return;
    }

    m_window.编辑框7->setText(m_window.编辑框4->text() + QStringLiteral("时") +
                              m_window.编辑框5->text() + QStringLiteral("分") +
                              m_window.编辑框6->text() + QStringLiteral("秒"));
    m_dialogs.messageBox(setTimeAndMode(QStringLiteral("您设定了在【"), QStringLiteral("】进行【"),
                                        QStringLiteral("】操作！")),
                         platform::MessageBoxKind::Information, title);
    // Only once the confirmation is dismissed does the trigger start.
    m_window.时钟2->setInterval(platform::Heartbeat::periodMilliseconds);
    m_window.按钮1->setText(QStringLiteral("取消"));
    for (QWidget *input : m_window.scheduleInputs())
        input->setEnabled(false);
}

void Arming::cancel() {
    const QString question =
        setTimeAndMode(QStringLiteral("您将取消在【"), QStringLiteral("】进行【"),
                       QStringLiteral("】操作！\r\n\r\n              是否真的要取消？"));
    if (m_dialogs.messageBox(question, platform::MessageBoxKind::YesNoQuestion, title) !=
        platform::MessageBoxAnswer::Yes)
        return;
    if (m_window.单选框6->isChecked()) {
        emit alarmCancelled();
        return;
    }
    m_dialogs.messageBox(setTimeAndMode(QStringLiteral("您已经取消了在【"),
                                        QStringLiteral("】进行【"), QStringLiteral("】操作！")),
                         platform::MessageBoxKind::Information, title);
    disarm(m_window);
}

QString Arming::setTimeAndMode(const QString &before, const QString &between,
                               const QString &after) const {
    return before + m_window.编辑框7->text() + between + m_window.标签4->text() + after;
}

} // namespace schedule
