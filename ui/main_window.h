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
    PictureBox *图片框1;
    QLabel *标签9;
    QPushButton *按钮6;
    QPushButton *按钮4;
    QPushButton *按钮5;
    // "设定："
    CaptionGroupBox *分组框1;
    SpinEdit *编辑框4;
    QLabel *标签1;
    SpinEdit *编辑框5;
    QLabel *标签2;
    SpinEdit *编辑框6;
    QLabel *标签3;
    QPushButton *按钮1;
    QPushButton *按钮7;
    // "时间："
    CaptionGroupBox *分组框2;
    QLabel *标签5;
    QLineEdit *编辑框7;
    QLabel *标签6;
    QLineEdit *编辑框3;
    // "选项："
    CaptionGroupBox *分组框3;
    QRadioButton *单选框1;
    QRadioButton *单选框2;
    QRadioButton *单选框3;
    QRadioButton *单选框4;
    QRadioButton *单选框5;
    QRadioButton *单选框6;
    QCheckBox *选择框1;
    QCheckBox *选择框2;
    // "铃声："
    CaptionGroupBox *分组框4;
    QLineEdit *编辑框1;
    QLabel *标签10;
    QPushButton *按钮2;
    QPushButton *按钮3;
    // "操作："
    CaptionGroupBox *分组框7;
    QPushButton *按钮8;
    QPushButton *按钮9;
    QPushButton *按钮10;
    QPushButton *按钮11;
    // "系统："
    CaptionGroupBox *分组框5;
    QLabel *标签7;
    // "作者："
    CaptionGroupBox *分组框6;
    QLabel *标签8;
    // Never seen: below the bottom edge.
    QLabel *标签4;
    // Controls without a visible part.
    platform::TimerControl *时钟1;
    platform::TimerControl *时钟2;
    platform::TimerControl *时钟3;
    CommonDialog *通用对话框1;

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
    // Tab and Shift+Tab visit every enabled tab stop of the table, each radio button of the
    // action modes too: Qt takes the Tab stop from every unchecked button of an exclusive group.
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

    // The tab stops, in the table's order.
    QList<QWidget *> m_tabStops;
};

} // namespace ui
