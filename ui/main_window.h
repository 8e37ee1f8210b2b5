// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Dialogs;
class Heartbeat;
class TimerControl;
} // namespace platform

namespace ui {

class CaptionGroupBox;
class CommonDialog;
class PictureBox;
class SpinEdit;

// The main window and its 47 controls, each held by a member of its control name that is also its
// object name. The state of the program lives in these controls.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 400;
    static constexpr int height = 254;
    static constexpr QPoint initialPosition{50, 50};

    MainWindow(platform::Heartbeat &heartbeat, platform::Dialogs &dialogs);

    // 单选框1 to 单选框6, in order: the action modes 1 to 6.
    QList<QRadioButton *> actionModes() const;
    // The ten inputs that an armed schedule locks, in the order they are locked and unlocked.
    QList<QWidget *> scheduleInputs() const;

    // Title-bar row.
    PictureBox *图片框1; // the program icon; a right press opens the tray menu
    QLabel *标签9;       // "Doduvar": the title
    QPushButton *按钮6;  // "_": hides the window to the tray
    QPushButton *按钮4;  // "口": maximise, always disabled
    QPushButton *按钮5;  // "X": asks whether to exit
    // "设定："
    CaptionGroupBox *分组框1;
    SpinEdit *编辑框4;  // the hour to set
    QLabel *标签1;      // "时"
    SpinEdit *编辑框5;  // the minute to set
    QLabel *标签2;      // "分"
    SpinEdit *编辑框6;  // the second to set
    QLabel *标签3;      // "秒"
    QPushButton *按钮1; // "启动" / "取消": arms and disarms the schedule
    QPushButton *按钮7; // "说明": opens the instructions window
    // "时间："
    CaptionGroupBox *分组框2;
    QLabel *标签5;      // "设定时间："
    QLineEdit *编辑框7; // 设定时间: the armed set time, "HH时mm分ss秒"
    QLabel *标签6;      // "现在时间："
    QLineEdit *编辑框3; // 现在时间: the clock text
    // "选项："
    CaptionGroupBox *分组框3;
    QRadioButton *单选框1; // "关机": action mode 1, power off
    QRadioButton *单选框2; // "重启": action mode 2, restart
    QRadioButton *单选框3; // "注销": action mode 3, log off
    QRadioButton *单选框4; // "休眠": action mode 4, suspend
    QRadioButton *单选框5; // "冬眠": action mode 5, hibernate
    QRadioButton *单选框6; // "闹钟": action mode 6, the alarm
    QCheckBox *选择框1;    // "整点报时": the full-hour chime
    QCheckBox *选择框2;    // "半点报时": the half-hour chime
    // "铃声："
    CaptionGroupBox *分组框4;
    QLineEdit *编辑框1; // the loaded ringtone's path
    QLabel *标签10;     // "MP3格式音频文件"
    QPushButton *按钮2; // "载入": loads a ringtone
    QPushButton *按钮3; // "关闭": silences the alarm
    // "操作："
    CaptionGroupBox *分组框7;
    QPushButton *按钮8;  // "关机": power off now
    QPushButton *按钮9;  // "重启": restart now
    QPushButton *按钮10; // "注销": log off now
    QPushButton *按钮11; // "休眠": suspend now
    // "系统："
    CaptionGroupBox *分组框5;
    QLabel *标签7; // the date and time line
    // "作者："
    CaptionGroupBox *分组框6;
    QLabel *标签8; // "作者：Dozaze"
    // Never seen: below the bottom edge.
    QLabel *标签4; // the name of the checked action mode
    // Controls without a visible part.
    platform::TimerControl *时钟1; // the clock: writes 编辑框3
    platform::TimerControl *时钟2; // the trigger: fires the armed action in the set second
    platform::TimerControl *时钟3; // the chimes
    CommonDialog *通用对话框1;     // the open-file dialog of 载入

    // The tray menu "a": never shown as a menu bar, only popped up.
    QMenu *trayMenu;
    QAction *hideItem;
    QAction *showItem;
    QAction *exitItem;
    QAction *stopAlarmItem;

signals:
    // The window manager asked to close the window.
    void closeRequested();
    // The window's state changed (for example it became minimised).
    void windowStateChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Tab and Shift+Tab visit every enabled tab stop of the control table (tst_main_window.cpp's
    // controls_data()), each radio button of the action modes too: Qt takes the Tab stop from
    // every unchecked button of an exclusive group.
    bool focusNextPrevChild(bool next) override;

private:
    void buildTitleRow();
    void buildSetTimeGroup();
    void buildTimeGroup();
    void buildOptionsGroup();
    void buildRingtoneGroup();
    void buildActionsGroup();
    void buildSystemAndAuthorGroups();
    void buildHiddenControls(platform::Heartbeat &heartbeat, platform::Dialogs &dialogs);
    void buildTrayMenu();
    void chainTabOrder();

    // The tab stops, in the order of the control table (tst_main_window.cpp's controls_data()).
    QList<QWidget *> m_tabStops;
};

} // namespace ui
