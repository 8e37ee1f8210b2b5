// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "platform/heartbeat.h"
#include "ui/caption_group_box.h"
#include "ui/common_dialog.h"
#include "ui/controls.h"
#include "ui/picture_box.h"
#include "ui/program_icon.h"
#include "ui/spin_edit.h"
#include "ui/styling.h"
#include "ui/title_drag.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace ui {

using namespace controls;

namespace {

// Horizontal part only: label() and setUpEditBox() add Qt::AlignVCenter themselves.
constexpr auto left = Qt::AlignLeft;
constexpr auto centred = Qt::AlignHCenter;

// Gives the seven groups of this window the same red caption.
CaptionGroupBox *groupBox(QWidget *parent, const QString &caption) {
    return new CaptionGroupBox(caption, colour::red, parent);
}

} // namespace

// The build functions create the controls as children of the window or of a group box and keep
// them in members; chainTabOrder() reads those members, so it must run after the builders. No
// control is connected to an action here: users of the window reach the controls through the
// members and listen to closeRequested and windowStateChanged.
MainWindow::MainWindow(platform::Heartbeat &heartbeat, platform::Dialogs &dialogs)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("主窗口"));
    setWindowTitle(QStringLiteral("Doduvar"));
    setWindowIcon(programIcon());
    setFixedSize(width, height);
    move(initialPosition);

    buildTitleRow();
    buildSetTimeGroup();
    buildTimeGroup();
    buildOptionsGroup();
    buildRingtoneGroup();
    buildActionsGroup();
    buildSystemAndAuthorGroups();
    buildHiddenControls(heartbeat, dialogs);
    buildTrayMenu();
    chainTabOrder();
    // The focus starts on the hour field, where Space and Enter do nothing: on the first tab stop
    // ("_") one key press would hide the window.
    编辑框4->setFocus(Qt::OtherFocusReason);
}

// Follows the numbering of the buttons, so index 0 is 关机 and index 5 is 闹钟; code that goes by
// index depends on this order.
QList<QRadioButton *> MainWindow::actionModes() const {
    return {单选框1, 单选框2, 单选框3, 单选框4, 单选框5, 单选框6};
}

// The time fields, the action modes and the button that loads a ringtone (载入); 按钮3 (关闭) is not
// among them. ProgramFixture::tenInputs() names the same ten in the same order, so a change here
// has to be matched there.
QList<QWidget *> MainWindow::scheduleInputs() const {
    return {编辑框4, 编辑框5, 编辑框6, 单选框1, 单选框2, 单选框3, 单选框4, 单选框5, 单选框6, 按钮2};
}

void MainWindow::buildTitleRow() {
    图片框1 = place(new PictureBox(programPixmap(), this), "图片框1", {0, 0, 20, 20}, HandPointer);
    标签9 = place(label(this, "Doduvar", colour::blue, left, boldFont(16)), "标签9",
                  {24, 0, 316, 20}, Enabled);
    按钮6 = place(button(this, "_"), "按钮6", {341, 0, 20, 20}, TabStop | HandPointer);
    // Disabled, but still a member of m_tabStops: focusNextPrevChild() steps over it as long as it
    // stays disabled.
    按钮4 = place(button(this, "口"), "按钮4", {361, 0, 20, 20}, Disabled | TabStop);
    按钮5 = place(button(this, "X"), "按钮5", {381, 0, 20, 20}, TabStop | HandPointer);

    // The title label has a background of its own; dragging it moves the window.
    setPanelColours(标签9, colour::blue, titleBackground());
    new TitleDrag(标签9);
}

void MainWindow::buildSetTimeGroup() {
    auto *g = 分组框1 = place(groupBox(this, "设定："), "分组框1", {4, 21, 392, 56}, HandPointer);
    // The hour field gets the limits 0 and 23, the minute and second fields 0 and 59. editBox()
    // makes all three read-only, which turns off QLineEdit's own typing.
    编辑框4 = place(editBox(new SpinEdit(0, 23, g), "00", centred, boldFont(24)), "编辑框4",
                    {8, 16, 48, 32}, TabStop);
    标签1 = place(label(g, "时", colour::red, centred, boldFont(19)), "标签1", {78, 16, 16, 32},
                  DisplayOnly);
    编辑框5 = place(editBox(new SpinEdit(0, 59, g), "00", centred, boldFont(24)), "编辑框5",
                    {96, 16, 48, 32}, TabStop);
    标签2 = place(label(g, "分", colour::red, centred, boldFont(19)), "标签2", {165, 16, 16, 32},
                  Enabled);
    编辑框6 = place(editBox(new SpinEdit(0, 59, g), "00", centred, boldFont(24)), "编辑框6",
                    {184, 16, 48, 32}, TabStop);
    标签3 = place(label(g, "秒", colour::red, centred, boldFont(19)), "标签3", {253, 16, 16, 32},
                  Enabled);
    按钮1 = place(button(g, "启动"), "按钮1", {275, 16, 52, 32}, TabStop | HandPointer);
    按钮7 = place(button(g, "说明"), "按钮7", {333, 16, 52, 32}, TabStop | HandPointer);
}

void MainWindow::buildTimeGroup() {
    // The group is disabled before its children are made, and Qt disables children along with
    // their parent. So the labels in it take no input either, though their own flag is Enabled.
    auto *g = 分组框2 = place(groupBox(this, "时间："), "分组框2", {4, 77, 236, 72}, DisplayOnly);
    标签5 = place(label(g, "设定时间：", colour::red, left), "标签5", {5, 15, 56, 24}, Enabled);
    编辑框7 = place(editBox(new QLineEdit(g), "", centred, boldFont(19)), "编辑框7",
                    {65, 12, 163, 24}, DisplayOnly | TabStop);
    标签6 = place(label(g, "现在时间：", colour::red, left), "标签6", {5, 44, 56, 24}, Enabled);
    编辑框3 = place(editBox(new QLineEdit(g), "", centred, boldFont(19)), "编辑框3",
                    {65, 41, 163, 24}, DisplayOnly | TabStop);
}

void MainWindow::buildOptionsGroup() {
    auto *g = 分组框3 = place(groupBox(this, "选项："), "分组框3", {244, 77, 152, 72}, Enabled);
    const Flags option = TabStop | HandPointer;
    // The six radio buttons share one parent, so Qt makes them exclusive: checking one clears the
    // others. Starting with this one checked means a mode is selected from the beginning. The two
    // check boxes in the group stay independent of them.
    单选框1 = place(radioButton(g, "关机"), "单选框1", {4, 13, 48, 16}, option | Checked);
    单选框2 = place(radioButton(g, "重启"), "单选框2", {51, 13, 56, 16}, option);
    单选框3 = place(radioButton(g, "注销"), "单选框3", {100, 13, 48, 16}, option);
    单选框4 = place(radioButton(g, "休眠"), "单选框4", {4, 32, 48, 16}, option);
    单选框5 = place(radioButton(g, "冬眠"), "单选框5", {52, 32, 64, 16}, option);
    单选框6 = place(radioButton(g, "闹钟"), "单选框6", {100, 31, 48, 16}, option);
    选择框1 = place(checkBox(g, "整点报时"), "选择框1", {6, 51, 80, 16}, option);
    选择框2 = place(checkBox(g, "半点报时"), "选择框2", {79, 50, 72, 16}, option);
}

void MainWindow::buildRingtoneGroup() {
    auto *g = 分组框4 = place(groupBox(this, "铃声："), "分组框4", {4, 152, 236, 55}, Enabled);
    // Only the field is display-only here, not the group as in buildTimeGroup(): a disabled group
    // would disable 按钮2 and 按钮3 too.
    编辑框1 = place(editBox(new QLineEdit(g), "", left), "编辑框1", {8, 12, 220, 16},
                    DisplayOnly | TabStop);
    标签10 = place(label(g, "MP3格式音频文件", colour::red, left, boldFont(12)), "标签10",
                   {12, 32, 104, 16}, Enabled);
    按钮2 = place(button(g, "载入"), "按钮2", {124, 33, 44, 23}, TabStop | HandPointer);
    按钮3 = place(button(g, "关闭"), "按钮3", {184, 33, 44, 23}, TabStop | HandPointer);
}

// These buttons repeat the captions of the first four action modes; 冬眠 and 闹钟 have none here.
// Without HandPointer they show the arrow.
void MainWindow::buildActionsGroup() {
    auto *g = 分组框7 = place(groupBox(this, "操作："), "分组框7", {244, 152, 152, 55}, Enabled);
    按钮8 = place(button(g, "关机"), "按钮8", {32, 8, 56, 22}, TabStop);
    按钮9 = place(button(g, "重启"), "按钮9", {94, 8, 56, 22}, TabStop);
    按钮10 = place(button(g, "注销"), "按钮10", {32, 32, 56, 24}, TabStop);
    按钮11 = place(button(g, "休眠"), "按钮11", {94, 32, 56, 24}, TabStop);
}

void MainWindow::buildSystemAndAuthorGroups() {
    auto *system = 分组框5 =
        place(groupBox(this, "系统："), "分组框5", {4, 209, 236, 40}, DisplayOnly);
    标签7 = place(label(system, "标签", colour::green, centred), "标签7", {10, 16, 212, 16},
                  DisplayOnly);
    auto *author = 分组框6 =
        place(groupBox(this, "作者："), "分组框6", {244, 209, 152, 40}, DisplayOnly);
    标签8 = place(label(author, "作者：Dozaze", colour::green, left), "标签8", {24, 12, 104, 24},
                  DisplayOnly);
    // Green text needs a dark ground to be readable: both lines are drawn as small panels.
    setPanelColours(标签7, colour::green, colour::black);
    setPanelColours(标签8, colour::green, colour::black);
}

// The dialog control keeps a reference to `dialogs`, so that object must outlive the window.
void MainWindow::buildHiddenControls(platform::Heartbeat &heartbeat, platform::Dialogs &dialogs) {
    标签4 = place(label(this, "关机", colour::black, left), "标签4", {368, 304, 24, 16}, Enabled);
    时钟1 = heartbeat.createTimer(QStringLiteral("时钟1"), this);
    时钟2 = heartbeat.createTimer(QStringLiteral("时钟2"), this);
    时钟3 = heartbeat.createTimer(QStringLiteral("时钟3"), this);
    通用对话框1 = new CommonDialog(dialogs, this);
    通用对话框1->setObjectName(QStringLiteral("通用对话框1"));
}

// The window owns the menu. The item pointers are kept so that other code can connect, show or
// hide them; nothing is connected here.
void MainWindow::buildTrayMenu() {
    trayMenu = new QMenu(QStringLiteral("a"), this);
    trayMenu->setObjectName(QStringLiteral("a"));
    // The separators always show, even where an item next to them is hidden.
    trayMenu->setSeparatorsCollapsible(false);
    hideItem = trayMenu->addAction(QStringLiteral("隐藏"));
    showItem = trayMenu->addAction(QStringLiteral("显示"));
    trayMenu->addSeparator();
    exitItem = trayMenu->addAction(QStringLiteral("退出"));
    trayMenu->addSeparator();
    stopAlarmItem = trayMenu->addAction(QStringLiteral("关闭闹钟"));
}

void MainWindow::chainTabOrder() {
    // The order of the control table (tst_main_window.cpp's controls_data()).
    m_tabStops = {按钮6,   按钮4,   按钮5,   编辑框4, 编辑框5, 编辑框6, 按钮1,   按钮7,   编辑框7,
                  编辑框3, 单选框1, 单选框2, 单选框3, 单选框4, 单选框5, 单选框6, 选择框1, 选择框2,
                  编辑框1, 按钮2,   按钮3,   按钮8,   按钮9,   按钮10,  按钮11};
    // Each call puts the second widget right after the first, so the pairs must be linked from
    // front to back: 25 stops make 24 links.
    for (qsizetype i = 1; i < m_tabStops.size(); ++i)
        setTabOrder(m_tabStops.at(i - 1), m_tabStops.at(i));
}

// Moves the focus along m_tabStops and wraps at both ends. It looks at whether a stop is enabled
// and visible, not at its focus policy, so a new control that should be reached by Tab must be
// added to that list.
bool MainWindow::focusNextPrevChild(bool next) {
    const qsizetype from = m_tabStops.indexOf(focusWidget());
    // The focus is on no listed stop, or nowhere, so there is no position to count from and Qt's
    // own order applies.
    if (from < 0)
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = m_tabStops.size();
    for (qsizetype step = 1; step < count; ++step) {
        // Going back adds count - step instead of subtracting step, which keeps the index from
        // turning negative: from 按钮6 (0) the first step back is (0 + 24) % 25 = 24, 按钮11. Forward
        // from 按钮7 (7), the disabled fields at 8 and 9 are passed over and 单选框1 (10) gets the
        // focus.
        QWidget *candidate = m_tabStops.at((from + (next ? step : count - step)) % count);
        // isVisibleTo(this) asks whether the stop would show if the window did, so the result does
        // not depend on the window being shown at the moment.
        if (candidate->isEnabled() && candidate->isVisibleTo(this)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // The loop ends before it comes round to the starting stop, so with no other usable stop the
    // focus stays where it is.
    return false;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A close request from outside never closes the window by itself: the program destroys it.
    event->ignore();
    // Keep this last: a directly connected slot runs inside the emit, and nothing here then relies
    // on the window's state afterwards.
    emit closeRequested();
}

void MainWindow::changeEvent(QEvent *event) {
    // The base class handles the event first, so listeners find the widget up to date. The signal
    // carries no state: a listener has to ask the window whether it is minimised or restored.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit windowStateChanged();
}

} // namespace ui
