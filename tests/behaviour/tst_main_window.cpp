// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as built from its definition: every control, the window itself, the spin fields,
// the disabled look, the Tab order and the tray menu.

#include "drawn_caption.h"
#include "platform/heartbeat.h"
#include "platform/qt/style_look.h"
#include "program_fixture.h"
#include "ui/caption_group_box.h"
#include "ui/common_dialog.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>
#include <QtEndian>

using namespace ui::controls;

// Compares the built main window with tables of expected values, then works its spin fields,
// focus, pointers and title bar as a user would. The fixture hands over a window that is built but
// not shown, so tests of the definition read it directly, while those that need real focus or
// exposure call program->start() first and wait for the window system. Controls are found by
// object name, which doubles as the test row name. Simulated input goes straight to a widget, so
// its effects can mostly be read on the next line.
class TestMainWindow : public ProgramFixture {
    Q_OBJECT

public:
    TestMainWindow()
        : ProgramFixture(Built) {}

private slots:
    void controls_data();
    void controls();
    void windowSettings();
    void hiddenControls();
    void onlyTheFirstModeIsChecked();
    void spinFields_data();
    void spinFields();
    void spinFieldsTakeNoTyping();
    void spinArrowsSitInTheGapAndFollowTheLock();
    void spinArrowsShowTheFieldsPointer();
    void disabledControlsShowTheirOwnPointer_data();
    void disabledControlsShowTheirOwnPointer();
    void focusStartsOnTheHourField();
    void everyTabStopShowsTheFocus();
    void everyModeIsATabStopOfOneChoice();
    void displayOnlyControlsKeepTheirColours();
    void songFontsHaveChineseGlyphs();
    void tabOrderFollowsTheTable();
    void trayMenuDefinition();
    void programIconFile();
    void draggingTheTitleMovesTheWindow();

private:
    // Returns null for an unknown name, so callers check before use.
    QWidget *control(const QString &name) const { return window->findChild<QWidget *>(name); }
};

namespace {

// Reads the caption through whichever base class the control has; the spin fields' "00" comes
// through the line edit branch. Other kinds give an empty string, and controls() leaves picture
// boxes out of the comparison.
QString captionOf(QWidget *widget) {
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    return QString();
}

// Default-constructed and therefore invalid. The check asks isValid() and skips the colour for
// such rows.
const QColor none;
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);
const QColor black(0, 0, 0);

} // namespace

void TestMainWindow::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("boldPixels"); // 0: the default control font
    QTest::addColumn<QColor>("colour");

    const QString top = QStringLiteral("主窗口");
    const int tabHand = TabStop | HandPointer;
    // The name is given as UTF-8 and must be the object name, since controls() looks the widget up
    // by the row's tag.
    auto row = [](const char *name, const char *kind, const QString &parent, QRect rect,
                  const char *caption, int flags, int bold, QColor colour) {
        QTest::newRow(name) << QString::fromUtf8(kind) << parent << rect
                            << QString::fromUtf8(caption) << flags << bold << colour;
    };
    // clang-format off
    row("图片框1", "ui::PictureBox", top, {0, 0, 20, 20}, "", HandPointer, 0, none);
    row("标签9", "QLabel", top, {24, 0, 316, 20}, "Doduvar", 0, 16, blue);
    row("按钮6", "QPushButton", top, {341, 0, 20, 20}, "_", tabHand, 0, none);
    // Being disabled and being a tab stop are independent. This button keeps its place in the
    // focus chain, yet Tab passes over it while it is disabled.
    row("按钮4", "QPushButton", top, {361, 0, 20, 20}, "口", Disabled | TabStop, 0, none);
    row("按钮5", "QPushButton", top, {381, 0, 20, 20}, "X", tabHand, 0, none);
    // The hand belongs to the group, so a child without a pointer of its own would show it too.
    // The children listed without HandPointer must therefore set the arrow themselves.
    row("分组框1", "ui::CaptionGroupBox", top, {4, 21, 392, 56}, "设定：", HandPointer, 0, red);
    row("编辑框4", "ui::SpinEdit", "分组框1", {8, 16, 48, 32}, "00", TabStop, 24, none);
    row("标签1", "QLabel", "分组框1", {78, 16, 16, 32}, "时", Disabled, 19, red);
    row("编辑框5", "ui::SpinEdit", "分组框1", {96, 16, 48, 32}, "00", TabStop, 24, none);
    row("标签2", "QLabel", "分组框1", {165, 16, 16, 32}, "分", 0, 19, red);
    row("编辑框6", "ui::SpinEdit", "分组框1", {184, 16, 48, 32}, "00", TabStop, 24, none);
    row("标签3", "QLabel", "分组框1", {253, 16, 16, 32}, "秒", 0, 19, red);
    row("按钮1", "QPushButton", "分组框1", {275, 16, 52, 32}, "启动", tabHand, 0, none);
    row("按钮7", "QPushButton", "分组框1", {333, 16, 52, 32}, "说明", tabHand, 0, none);
    row("分组框2", "ui::CaptionGroupBox", top, {4, 77, 236, 72}, "时间：", Disabled, 0, red);
    // Enabled by its own flag, although the group around it is disabled.
    row("标签5", "QLabel", "分组框2", {5, 15, 56, 24}, "设定时间：", 0, 0, red);
    row("编辑框7", "QLineEdit", "分组框2", {65, 12, 163, 24}, "", Disabled | TabStop, 19, none);
    row("标签6", "QLabel", "分组框2", {5, 44, 56, 24}, "现在时间：", 0, 0, red);
    row("编辑框3", "QLineEdit", "分组框2", {65, 41, 163, 24}, "", Disabled | TabStop, 19, none);
    row("分组框3", "ui::CaptionGroupBox", top, {244, 77, 152, 72}, "选项：", 0, 0, red);
    row("单选框1", "QRadioButton", "分组框3", {4, 13, 48, 16}, "关机", tabHand | Checked, 0, none);
    row("单选框2", "QRadioButton", "分组框3", {51, 13, 56, 16}, "重启", tabHand, 0, none);
    row("单选框3", "QRadioButton", "分组框3", {100, 13, 48, 16}, "注销", tabHand, 0, none);
    row("单选框4", "QRadioButton", "分组框3", {4, 32, 48, 16}, "休眠", tabHand, 0, none);
    row("单选框5", "QRadioButton", "分组框3", {52, 32, 64, 16}, "冬眠", tabHand, 0, none);
    row("单选框6", "QRadioButton", "分组框3", {100, 31, 48, 16}, "闹钟", tabHand, 0, none);
    row("选择框1", "QCheckBox", "分组框3", {6, 51, 80, 16}, "整点报时", tabHand, 0, none);
    row("选择框2", "QCheckBox", "分组框3", {79, 50, 72, 16}, "半点报时", tabHand, 0, none);
    row("分组框4", "ui::CaptionGroupBox", top, {4, 152, 236, 55}, "铃声：", 0, 0, red);
    row("编辑框1", "QLineEdit", "分组框4", {8, 12, 220, 16}, "", Disabled | TabStop, 0, none);
    row("标签10", "QLabel", "分组框4", {12, 32, 104, 16}, "MP3格式音频文件", 0, 12, red);
    row("按钮2", "QPushButton", "分组框4", {124, 33, 44, 23}, "载入", tabHand, 0, none);
    row("按钮3", "QPushButton", "分组框4", {184, 33, 44, 23}, "关闭", tabHand, 0, none);
    row("分组框7", "ui::CaptionGroupBox", top, {244, 152, 152, 55}, "操作：", 0, 0, red);
    row("按钮8", "QPushButton", "分组框7", {32, 8, 56, 22}, "关机", TabStop, 0, none);
    row("按钮9", "QPushButton", "分组框7", {94, 8, 56, 22}, "重启", TabStop, 0, none);
    row("按钮10", "QPushButton", "分组框7", {32, 32, 56, 24}, "注销", TabStop, 0, none);
    row("按钮11", "QPushButton", "分组框7", {94, 32, 56, 24}, "休眠", TabStop, 0, none);
    row("分组框5", "ui::CaptionGroupBox", top, {4, 209, 236, 40}, "系统：", Disabled, 0, red);
    row("标签7", "QLabel", "分组框5", {10, 16, 212, 16}, "标签", Disabled, 0, green);
    row("分组框6", "ui::CaptionGroupBox", top, {244, 209, 152, 40}, "作者：", Disabled, 0, red);
    row("标签8", "QLabel", "分组框6", {24, 12, 104, 24}, "作者：Dozaze", Disabled, 0, green);
    row("标签4", "QLabel", top, {368, 304, 24, 16}, "关机", 0, 0, black);
    // clang-format on
}

void TestMainWindow::controls() {
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(int, flags);
    QFETCH(int, boldPixels);
    QFETCH(QColor, colour);

    QWidget *widget = control(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(widget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    // For a control directly in the window this is the window's own object name, 主窗口.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), rect);
    if (kind != QLatin1String("ui::PictureBox"))
        QCOMPARE(captionOf(widget), caption);
    // The window is not shown yet, so isVisible() would be false for each control. isVisibleTo()
    // asks whether the control would show once the window does.
    QVERIFY(widget->isVisibleTo(window));

    // The control's own flags: a control inside a disabled group box keeps its own enabled flag.
    QCOMPARE(!widget->isEnabledTo(widget->parentWidget()), bool(flags & Disabled));
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), bool(flags & TabStop));
    // The pointer it shows: its own, or else the one of the nearest parent that sets one.
    QCOMPARE(widget->cursor().shape(),
             (flags & HandPointer) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Push buttons pass through here too: without the Checked flag they must report unchecked.
    if (auto *option = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(option->isChecked(), bool(flags & Checked));

    if (boldPixels > 0) {
        // The attribute tells a font set on the widget from an inherited one. A row with 0 must
        // leave it unset, so that the control follows the default font.
        QVERIFY(widget->testAttribute(Qt::WA_SetFont));
        QCOMPARE(widget->font().pixelSize(), boldPixels);
        QCOMPARE(widget->font().weight(), QFont::Bold);
        // The order matters, since Qt takes the first family it can use. The first two are the
        // Chinese and the English name of the same font.
        QCOMPARE(
            widget->font().families(),
            QStringList({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                         QStringLiteral("Doduvar Song"), QStringLiteral("Noto Serif CJK SC")}));
    } else {
        QVERIFY(!widget->testAttribute(Qt::WA_SetFont));
    }

    if (auto *group = qobject_cast<ui::CaptionGroupBox *>(widget)) {
        QCOMPARE(group->captionColour(), colour);
        // The stored colour does not prove what a style paints, so the drawn caption is examined
        // as well. An empty string means nothing was found wrong.
        const QString drawn = captionInkNotRed(*group);
        QVERIFY2(drawn.isEmpty(), qPrintable(drawn));
    } else if (colour.isValid()) {
        // A disabled label paints from the Disabled palette group. The colour has to be set in
        // both groups, or it would turn grey in the display-only boxes.
        for (const auto state : {QPalette::Active, QPalette::Disabled})
            QCOMPARE(widget->palette().color(state, QPalette::WindowText), colour);
    }
}

void TestMainWindow::windowSettings() {
    QCOMPARE(window->size(), QSize(400, 254));
    QCOMPARE(window->pos(), QPoint(50, 50));
    QCOMPARE(window->windowTitle(), QStringLiteral("Doduvar"));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(!window->windowIcon().isNull());
    QVERIFY(window->isVisible() == false); // shown by the start-up, not by the definition
    // 标签4 is visible by its flag but lies wholly outside the window.
    QVERIFY(window->标签4->isVisibleTo(window));
    // The window is 254 pixels high and the label starts at y = 304, so no part of it can show. It
    // still carries the name of the chosen mode.
    QVERIFY(!window->rect().intersects(window->标签4->geometry()));
}

void TestMainWindow::hiddenControls() {
    // Keep both lists in the same order; they are compared index by index.
    const QList<platform::TimerControl *> timers = {window->时钟1, window->时钟2, window->时钟3};
    const QStringList names = {QStringLiteral("时钟1"), QStringLiteral("时钟2"),
                               QStringLiteral("时钟3")};
    for (int i = 0; i < timers.size(); ++i) {
        QCOMPARE(timers.at(i)->objectName(), names.at(i));
        // No timer runs in a window that is only built. Start-up gives 时钟1 its interval.
        QCOMPARE(timers.at(i)->interval(), 0);
        QCOMPARE(window->findChild<platform::TimerControl *>(names.at(i)), timers.at(i));
    }
    QVERIFY(window->findChild<QObject *>(QStringLiteral("通用对话框1")));
    QVERIFY(window->通用对话框1->fileName().isEmpty());
}

void TestMainWindow::onlyTheFirstModeIsChecked() {
    // The search covers the whole group box, so a seventh radio button added there would fail the
    // count.
    const auto options = window->分组框3->findChildren<QRadioButton *>();
    QCOMPARE(options.size(), 6);
    // Counting catches a second checked button, which looking at 单选框1 alone would miss.
    QCOMPARE(std::count_if(options.cbegin(), options.cend(),
                           [](QRadioButton *b) { return b->isChecked(); }),
             1);
    QVERIFY(window->单选框1->isChecked());
    QCOMPARE(window->标签4->text(), QStringLiteral("关机"));
    // The six form one group: checking one clears the others.
    window->单选框4->click();
    QVERIFY(window->单选框4->isChecked());
    QVERIFY(!window->单选框1->isChecked());
}

namespace {

// Passed through the test table as an int, which needs no metatype registration for the enum.
enum Way { ClickArrows, WheelOverField, WheelOverArrows };

// Sends one wheel notch to the middle of the widget. Only the sign of steps is used here: 120 is
// one notch up and -120 one down. The caller repeats the call for several steps.
void turnWheel(QWidget *over, int steps) {
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, steps > 0 ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(over, &event);
}

} // namespace

void TestMainWindow::spinFields_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hour up from 00") << int(ClickArrows) << QStringLiteral("编辑框4")
                                     << QStringLiteral("00") << 1 << QStringLiteral("1");
    // The result is not padded: "05" is read as 5 and becomes "6", not "06".
    QTest::newRow("hour up from padded 05") << int(ClickArrows) << QStringLiteral("编辑框4")
                                            << QStringLiteral("05") << 1 << QStringLiteral("6");
    // Two steps from 22 pass through 23, the last hour, to 0.
    QTest::newRow("hour wraps 23 to 0") << int(ClickArrows) << QStringLiteral("编辑框4")
                                        << QStringLiteral("22") << 2 << QStringLiteral("0");
    QTest::newRow("hour wraps 0 to 23") << int(ClickArrows) << QStringLiteral("编辑框4")
                                        << QStringLiteral("00") << -1 << QStringLiteral("23");
    QTest::newRow("minute wraps 59 to 0") << int(ClickArrows) << QStringLiteral("编辑框5")
                                          << QStringLiteral("59") << 1 << QStringLiteral("0");
    // The minute field wraps at 60 where the hour field wraps at 24, so one step down from 0 gives
    // 59.
    QTest::newRow("minute wraps 0 to 59") << int(ClickArrows) << QStringLiteral("编辑框5")
                                          << QStringLiteral("0") << -1 << QStringLiteral("59");
    QTest::newRow("second 9 up to 10") << int(ClickArrows) << QStringLiteral("编辑框6")
                                       << QStringLiteral("9") << 1 << QStringLiteral("10");
    QTest::newRow("second wraps 59 to 0") << int(ClickArrows) << QStringLiteral("编辑框6")
                                          << QStringLiteral("59") << 1 << QStringLiteral("0");
    QTest::newRow("wheel over the hour field") << int(WheelOverField) << QStringLiteral("编辑框4")
                                               << QStringLiteral("22") << 2 << QStringLiteral("0");
    QTest::newRow("wheel over the hour arrows") << int(WheelOverArrows) << QStringLiteral("编辑框4")
                                                << QStringLiteral("22") << 2 << QStringLiteral("0");
    // The second field one step down from "00", with the wheel turned over its lower arrow.
    QTest::newRow("wheel down over the second arrows")
        << int(WheelOverArrows) << QStringLiteral("编辑框6") << QStringLiteral("00") << -1
        << QStringLiteral("59");
}

void TestMainWindow::spinFields() {
    QFETCH(int, way);
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(int, steps);
    QFETCH(QString, expected);

    auto *spin = qobject_cast<ui::SpinEdit *>(control(field));
    QVERIFY(spin);
    // Read-only stops the user's typing, not setText(), so any start value can be put in.
    spin->setText(start);
    // The arrows live in a widget of their own beside the field. The test relies on the up arrow
    // being the first child and the down arrow the second.
    const auto arrows = spin->arrows()->findChildren<QAbstractButton *>();
    QCOMPARE(arrows.size(), 2);
    QAbstractButton *arrow = steps > 0 ? arrows.at(0) : arrows.at(1);
    // One event for each step, so 22 with two steps also shows that the second step starts from
    // the result of the first.
    for (int i = 0; i < std::abs(steps); ++i) {
        if (way == ClickArrows)
            arrow->click();
        else
            turnWheel(way == WheelOverField ? static_cast<QWidget *>(spin) : arrow, steps);
    }
    QCOMPARE(spin->text(), expected);
}

void TestMainWindow::spinFieldsTakeNoTyping() {
    program->start();
    for (ui::SpinEdit *spin : {window->编辑框4, window->编辑框5, window->编辑框6}) {
        QVERIFY(spin->isReadOnly());
        spin->setFocus();
        // The keys are sent to the field itself, and still "00" must remain: neither digits nor
        // Backspace may change it.
        QTest::keyClicks(spin, QStringLiteral("12"));
        QTest::keyClick(spin, Qt::Key_Backspace);
        QCOMPARE(spin->text(), QStringLiteral("00"));
        QTest::keyClick(spin, Qt::Key_Up); // the arrow keys step, as the arrows do
        QCOMPARE(spin->text(), QStringLiteral("1"));
    }
    // The display fields are disabled besides being read-only, so they take no focus either.
    for (QLineEdit *display : {window->编辑框7, window->编辑框3, window->编辑框1}) {
        QVERIFY(display->isReadOnly());
        QVERIFY(!display->isEnabled());
    }
}

void TestMainWindow::spinArrowsSitInTheGapAndFollowTheLock() {
    program->start();
    const QList<QPair<ui::SpinEdit *, QLabel *>> pairs = {{window->编辑框4, window->标签1},
                                                          {window->编辑框5, window->标签2},
                                                          {window->编辑框6, window->标签3}};
    for (const auto &[spin, unit] : pairs) {
        const QRect arrows = spin->arrows()->geometry();
        // QRect::right() is the last column inside the rectangle. The hour field covers x 8 to 55
        // and its label begins at 78, which leaves columns 56 to 77 for the arrows. The other two
        // gaps are 21 wide.
        QVERIFY(arrows.left() > spin->geometry().right());
        QVERIFY(arrows.right() < unit->geometry().left());
        QCOMPARE(arrows.height(), spin->height());
        spin->setEnabled(false);
        // The arrows lie outside the field, so Qt does not disable them along with it as it would
        // a child. The field has to pass its state on.
        QVERIFY(!spin->arrows()->isEnabled());
        // click() does nothing on a disabled button, so the text must stay as it was.
        spin->arrows()->findChildren<QAbstractButton *>().at(0)->click();
        QCOMPARE(spin->text(), QStringLiteral("00"));
        spin->setEnabled(true);
        QVERIFY(spin->arrows()->isEnabled());
    }
}

void TestMainWindow::spinArrowsShowTheFieldsPointer() {
    // The fields sit in "设定：", whose pointer is the hand; theirs is the arrow.
    for (ui::SpinEdit *spin : {window->编辑框4, window->编辑框5, window->编辑框6}) {
        QCOMPARE(spin->arrows()->cursor().shape(), Qt::ArrowCursor);
        // The two buttons are asked as well as the widget around them, since the pointer shown is
        // that of the button under it.
        for (QAbstractButton *arrow : spin->arrows()->findChildren<QAbstractButton *>())
            QCOMPARE(arrow->cursor().shape(), Qt::ArrowCursor);
    }
}

void TestMainWindow::disabledControlsShowTheirOwnPointer_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("arrows"); // the field's arrows, not the field
    QTest::addColumn<int>("pointer");
    // Held as int, like the column, which spares the enum a metatype.
    const int arrow = Qt::ArrowCursor, hand = Qt::PointingHandCursor;
    QTest::newRow("标签1 \"时\" in the hand's group") << "标签1" << false << false << arrow;
    QTest::newRow("编辑框4, idle") << "编辑框4" << false << false << arrow;
    // The three fields must behave alike once locked, both over the field and over its arrows.
    for (const char *field : {"编辑框4", "编辑框5", "编辑框6"}) {
        QTest::addRow("%s, armed", field) << field << true << false << arrow;
        QTest::addRow("%s's arrows, armed", field) << field << true << true << arrow;
    }
    // Locked while armed, yet the hand is expected. Its group box shows the arrow, so the hand
    // cannot simply come from the parent.
    QTest::newRow("单选框1, armed") << "单选框1" << true << false << hand;
    QTest::newRow("单选框6, armed") << "单选框6" << true << false << hand;
    QTest::newRow("按钮2, armed") << "按钮2" << true << false << hand;
    QTest::newRow("按钮4") << "按钮4" << false << false << arrow;
    QTest::newRow("编辑框3 in a display-only group") << "编辑框3" << false << false << arrow;
}

// The pointer Qt shows over a control: that of the widget under the pointer, or of its nearest
// enabled ancestor when it is disabled, or of the nearest that sets one.
void TestMainWindow::disabledControlsShowTheirOwnPointer() {
    QFETCH(QString, control);
    QFETCH(bool, armed);
    QFETCH(bool, arrows);
    QFETCH(int, pointer);
    program->start();
    const bool exposed = QTest::qWaitForWindowExposed(window);
    QVERIFY(exposed);
    if (armed) {
        window->按钮1->click();
        // Confirms that the click really armed the schedule and locked the inputs. Without this
        // the armed rows could pass on an unlocked window.
        QVERIFY(!window->编辑框4->isEnabled());
    }
    QWidget *target = window->findChild<QWidget *>(control);
    if (arrows)
        target = qobject_cast<ui::SpinEdit *>(target)->arrows();
    // Asks for the widget that lies at the target's centre, which need not be the target itself.
    // The walk below starts from there.
    QWidget *shown = window->childAt(target->mapTo(window, target->rect().center()));
    QVERIFY(shown);
    // Both loops stop at the window at the latest, so they cannot climb past the top to a null
    // parent.
    while (!shown->isWindow() && !shown->isEnabled())
        shown = shown->parentWidget();
    while (!shown->isWindow() && !shown->testAttribute(Qt::WA_SetCursor))
        shown = shown->parentWidget();
    QCOMPARE(int(shown->cursor().shape()), pointer);
}

void TestMainWindow::focusStartsOnTheHourField() {
    program->start();
    // The focus widget is meaningful only once the window is active, and activation comes from the
    // window system after start().
    const bool active = QTest::qWaitForWindowActive(window);
    QVERIFY(active);
    // The tab order begins with 按钮6, so the hour field has the focus only because start-up puts it
    // there.
    QCOMPARE(QApplication::focusWidget(), window->编辑框4);
    // Space and Enter there do nothing: the window stays.
    QTest::keyClick(window->编辑框4, Qt::Key_Space);
    QTest::keyClick(window->编辑框4, Qt::Key_Return);
    QVERIFY(window->isVisible());
    QCOMPARE(window->编辑框4->text(), QStringLiteral("00"));
}

void TestMainWindow::everyTabStopShowsTheFocus() {
    // The marks compared below are drawn by the style, so the look is set before the window is
    // shown.
    platform::StyleLook().apply(platform::Look::Themed);
    program->start();
    const bool active = QTest::qWaitForWindowActive(window);
    QVERIFY(active);
    // Tab once round the chain from the hour field; each control the focus reaches must look
    // different with it than without it.
    QStringList reached;
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    // Each round takes a picture of the focused control, sends Tab and compares the same control
    // without the focus. A focus that does not move fails at once. The limit of 30 ends the loop
    // if the ring never comes back to the hour field; 21 stops are expected.
    do {
        const QImage withFocus = focused->grab().toImage();
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next && next != focused);
        QVERIFY2(focused->grab().toImage() != withFocus, qPrintable(focused->objectName()));
        reached.append(focused->objectName());
        focused = next;
    } while (focused != window->编辑框4 && reached.size() < 30);
    // The enabled tab stops, in the table's order from the hour field on.
    // Every radio button is a stop of its own, the unchecked ones too.
    QCOMPARE(reached, QStringList({"编辑框4", "编辑框5", "编辑框6", "按钮1",   "按钮7",   "单选框1",
                                   "单选框2", "单选框3", "单选框4", "单选框5", "单选框6", "选择框1",
                                   "选择框2", "按钮2",   "按钮3",   "按钮8",   "按钮9",   "按钮10",
                                   "按钮11",  "按钮6",   "按钮5"}));
}

void TestMainWindow::everyModeIsATabStopOfOneChoice() {
    program->start();
    const bool active = QTest::qWaitForWindowActive(window);
    QVERIFY(active);
    // Gives the names of the checked modes as a list, so that none or several checked at once fail
    // the comparison too.
    const auto checkedModes = [&] {
        QStringList checked;
        for (QRadioButton *mode : window->actionModes())
            if (mode->isChecked())
                checked.append(mode->objectName());
        return checked;
    };
    window->单选框1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->单选框1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->单选框2);
    QCOMPARE(checkedModes(), QStringList({"单选框1"})); // Tab moves the focus only
    // Space chooses the focused mode and thereby clears the one checked before.
    QTest::keyClick(window->单选框2, Qt::Key_Space);
    QCOMPARE(checkedModes(), QStringList({"单选框2"}));
    // From the checked 单选框2, Tab goes on to 单选框3 and 单选框4 one after the other, though neither is
    // checked.
    QTest::keyClick(window->单选框2, Qt::Key_Tab);
    QTest::keyClick(window->单选框3, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->单选框4);
    QTest::keyClick(window->单选框4, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), window->单选框3);
    // The arrows move within the group and choose as they go.
    QTest::keyClick(window->单选框3, Qt::Key_Left);
    // Left steps from 单选框3 back to 单选框2, and Right returns, so the last choice is 单选框3.
    QCOMPARE(QApplication::focusWidget(), window->单选框2);
    QTest::keyClick(window->单选框2, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), window->单选框3);
    QCOMPARE(checkedModes(), QStringList({"单选框3"}));
    // The hidden label follows the mode chosen by keyboard just as it follows a click.
    QCOMPARE(window->标签4->text(), QStringLiteral("注销"));
}

void TestMainWindow::displayOnlyControlsKeepTheirColours() {
    // Disabled only to make them display-only: black text on white, like an enabled box.
    for (QLineEdit *display : {window->编辑框7, window->编辑框3, window->编辑框1}) {
        // Qt paints a disabled field from the Disabled palette group, so the black and the white
        // must be set there explicitly.
        QCOMPARE(display->palette().color(QPalette::Disabled, QPalette::Text), black);
        QCOMPARE(display->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
    }
    // Inputs locked while armed look disabled in the usual way.
    const QPalette spin = window->编辑框4->palette();
    QVERIFY(spin.color(QPalette::Disabled, QPalette::Text) !=
            spin.color(QPalette::Active, QPalette::Text));
    // Labels the table leaves enabled stay red inside the disabled "时间：" group.
    QVERIFY(!window->标签5->isEnabled());
    QCOMPARE(window->标签5->palette().color(QPalette::Disabled, QPalette::WindowText), red);
}

void TestMainWindow::songFontsHaveChineseGlyphs() {
    // The list of families ends with one that is installed and draws the CJK captions.
    for (QWidget *widget :
         {static_cast<QWidget *>(window->标签9), static_cast<QWidget *>(window->编辑框4),
          static_cast<QWidget *>(window->单选框1)}) {
        const QFontMetrics metrics(widget->font());
        // Each character is tried by itself, and a failure names the family really in use.
        // QFontInfo reports the font that was matched, not the one asked for.
        for (const QChar glyph : QStringLiteral("关机时分秒整点报时"))
            QVERIFY2(metrics.inFont(glyph), qPrintable(QFontInfo(widget->font()).family()));
    }
    // Confirms that the matched font is bold as well, not only the request.
    QCOMPARE(QFontInfo(window->标签9->font()).bold(), true);
}

void TestMainWindow::tabOrderFollowsTheTable() {
    const QStringList expected = {"按钮6",   "按钮4",   "按钮5",   "编辑框4", "编辑框5",
                                  "编辑框6", "按钮1",   "按钮7",   "编辑框7", "编辑框3",
                                  "单选框1", "单选框2", "单选框3", "单选框4", "单选框5",
                                  "单选框6", "选择框1", "选择框2", "编辑框1", "按钮2",
                                  "按钮3",   "按钮8",   "按钮9",   "按钮10",  "按钮11"};
    // Follows the chain through the window's widgets and keeps those that accept Tab. Disabled
    // ones are kept too, so 25 names are expected here against 21 in everyTabStopShowsTheFocus():
    // 按钮4 and the three display fields make the difference. If the walk does not return to 按钮6, it
    // stops one name past the expected number, and the comparison fails.
    QStringList chain;
    QWidget *widget = window->按钮6;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            chain.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != window->按钮6 && chain.size() <= expected.size());
    QCOMPARE(chain, expected);
}

void TestMainWindow::trayMenuDefinition() {
    QMenu *menu = window->trayMenu;
    QCOMPARE(menu->title(), QStringLiteral("a"));
    QVERIFY(!menu->isVisible());
    QVERIFY(!menu->separatorsCollapsible());
    QStringList entries;
    // Separators are written as a dash so that their places are compared too. Two of them take
    // indices 2 and 4, which is why the items checked below sit at 0, 1, 3 and 5.
    for (QAction *action : menu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    QCOMPARE(entries, QStringList({"隐藏", "显示", "—", "退出", "—", "关闭闹钟"}));
    for (QAction *action : menu->actions()) {
        QVERIFY(action->isEnabled());
        QVERIFY(!action->isCheckable());
        // In the built menu each entry is visible; hiding 显示 and 关闭闹钟 is left to start-up.
        QVERIFY(action->isVisible());
    }
    QCOMPARE(menu->actions().at(0), window->hideItem);
    QCOMPARE(menu->actions().at(1), window->showItem);
    QCOMPARE(menu->actions().at(3), window->exitItem);
    QCOMPARE(menu->actions().at(5), window->stopAlarmItem);
}

void TestMainWindow::programIconFile() {
    QFile file(QStringLiteral(":/ui/doduvar.ico"));
    const bool opened = file.open(QIODevice::ReadOnly);
    QVERIFY(opened);
    const QByteArray bytes = file.readAll();
    // The reads below use fixed offsets without a bounds check, so the size is settled first. It
    // is the sum of a 6 byte header, a 16 byte entry and 2216 bytes of image data.
    QCOMPARE(bytes.size(), 2238);
    // Reads little-endian as the icon format demands, whatever the machine's own byte order.
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    QCOMPARE(u16(2), quint16(1)); // an icon
    QCOMPARE(u16(4), quint16(1)); // one image
    QCOMPARE(quint8(bytes.at(6)), quint8(32));
    QCOMPARE(quint8(bytes.at(7)), quint8(32));
    QCOMPARE(u16(12), quint16(8)); // 256 colours
    // The image data takes 40 bytes of header, 256 * 4 of palette, 32 * 32 of pixels and 32 * 4 of
    // mask, which makes 2216.
    QCOMPARE(u32(14), quint32(2216));
    // The image starts right after the header and the single entry: 6 + 16 = 22.
    QCOMPARE(u32(18), quint32(22));
    QCOMPARE(u32(22), quint32(40)); // bitmap header
    const QImage image(QStringLiteral(":/ui/doduvar.ico"));
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.hasAlphaChannel());
    // value(0) gives an invalid size for an icon without sizes, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(window->windowIcon().availableSizes().value(0), QSize(32, 32));
}

void TestMainWindow::draggingTheTitleMovesTheWindow() {
    program->start();
    const bool exposed = QTest::qWaitForWindowExposed(window);
    QVERIFY(exposed);
    const QPoint before = window->pos();
    QWidget *title = window->标签9;
    // Both points are kept in global coordinates, because the title's own coordinates shift as
    // soon as the window moves.
    const QPoint grab = title->mapToGlobal(QPoint(5, 5));
    const QPoint to = grab + QPoint(30, 20);
    // Each event is made just before it is sent: Qt 6 events share the pointer's state.
    const auto send = [title](QEvent::Type type, QPoint global, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
        // The local position is worked out from the global one at the moment of sending, so it
        // also fits after the window has moved.
        QMouseEvent event(type, QPointF(title->mapFromGlobal(global)), QPointF(global), button,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(title, &event);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // A move names no button of its own; the held left button appears only in the set of pressed
    // buttons. On release it is the other way round.
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // The window system may carry out the move later, so the position is polled. The window must
    // shift by just the pointer's (30, 20).
    QTRY_COMPARE(window->pos(), before + QPoint(30, 20));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
