// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arming and cancelling the schedule with 按钮1.

#include "platform/heartbeat.h"
#include "program_fixture.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Clicks 按钮1 to arm and to cancel a schedule, and checks the message boxes, the fields and the
// state of the window at each step. Arming pads the fields, may refuse an alarm, shows a
// confirmation and only then starts 时钟2 and locks the inputs; cancelling asks first and undoes
// this on Yes. Since the same button does both, what a click means depends on the clicks before
// it. Boxes are recorded in order in services->dialogs, answers are supplied before the click that
// needs them, and the whileOpen hook looks at the window while a box is still up.
constexpr auto Information = platform::MessageBoxKind::Information;
constexpr auto YesNoQuestion = platform::MessageBoxKind::YesNoQuestion;

using platform::MessageBoxAnswer;

namespace {

// The text starts with the closing bracket because the tests put the set time and mode name in
// front of it, ending in "【关机" or "【闹钟".
const QString cancelQuestionTail = QStringLiteral("】操作！\r\n\r\n              是否真的要取消？");

// Records the order in which widgets are enabled or disabled.
class EnabledChanges : public QObject {
public:
    // Qt removes an event filter when the filtering object is destroyed, so a local instance
    // watches just until the end of its test.
    explicit EnabledChanges(const QList<QWidget *> &widgets) {
        for (QWidget *widget : widgets)
            widget->installEventFilter(this);
    }
    QStringList order;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Qt sends this event to a widget once its enabled state has changed, so a call that
        // changes nothing leaves no entry.
        if (event->type() == QEvent::EnabledChange)
            order.append(watched->objectName());
        // Returning false passes the event on, so watching does not alter how the widgets behave.
        return false;
    }
};

} // namespace

class TestArming : public ProgramFixture {
    Q_OBJECT

public:
    TestArming()
        : ProgramFixture(Started) {}

private slots:
    void padding_data();
    void padding();
    void confirmationComesBeforeTheTriggerStarts();
    void alarmWithoutRingtoneIsRefused();
    void armingRightAfterTheRefusalArmsAModelessSchedule();
    void cancelAnsweredNoKeepsTheSchedule();
    void cancelAnsweredYesInAPowerMode();
    void cancelAnsweredYesInAlarmMode();
    void armCancelArmUsesTheCurrentFieldsAndMode();

private:
    void setFields(const QString &hour, const QString &minute, const QString &second) {
        window->编辑框4->setText(hour);
        window->编辑框5->setText(minute);
        window->编辑框6->setText(second);
    }
    // The order is hour, minute, second, the same as the parameters of setFields(), so results can
    // be compared with what was entered.
    QStringList fields() const {
        return {window->编辑框4->text(), window->编辑框5->text(), window->编辑框6->text()};
    }
    // This is the order of tenInputs(), against which the recorded order of locking and unlocking
    // is compared.
    QStringList inputNames() const {
        QStringList names;
        for (QWidget *input : tenInputs())
            names.append(input->objectName());
        return names;
    }
    // True only if all inputs share the given state. With some enabled and some not, both
    // inputsEnabled(true) and inputsEnabled(false) are false, so one is not the opposite of the
    // other.
    bool inputsEnabled(bool enabled) const {
        const auto inputs = tenInputs();
        return std::all_of(inputs.cbegin(), inputs.cend(),
                           [enabled](QWidget *w) { return w->isEnabled() == enabled; });
    }
    // All four signs of an unarmed window must hold together: the button's caption, the stopped
    // trigger, the empty set time and the free inputs.
    bool idle() const {
        return window->按钮1->text() == QStringLiteral("启动") && window->时钟2->interval() == 0 &&
               window->编辑框7->text().isEmpty() && inputsEnabled(true);
    }
};

void TestArming::padding_data() {
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QStringList>("padded");
    QTest::addColumn<QString>("setTime");
    QTest::newRow("5 30 0") << QStringList({"5", "30", "0"}) << QStringList({"05", "30", "00"})
                            << QStringLiteral("05时30分00秒");
    // Only a single digit gains a zero: "9" becomes "09" while "00" stays. In the rows below an
    // empty hour stays empty instead of becoming "00", and "123" is kept whole.
    QTest::newRow("10 00 9") << QStringList({"10", "00", "9"}) << QStringList({"10", "00", "09"})
                             << QStringLiteral("10时00分09秒");
    QTest::newRow("empty hour") << QStringList({"", "30", "5"}) << QStringList({"", "30", "05"})
                                << QStringLiteral("时30分05秒");
    QTest::newRow("three digits") << QStringList({"123", "7", "00"})
                                  << QStringList({"123", "07", "00"})
                                  << QStringLiteral("123时07分00秒");
}

void TestArming::padding() {
    QFETCH(QStringList, entered);
    QFETCH(QStringList, padded);
    QFETCH(QString, setTime);
    setFields(entered.at(0), entered.at(1), entered.at(2));
    window->按钮1->click();
    // The padded texts are written back into the fields, not just used for the set time.
    QCOMPARE(fields(), padded);
    QCOMPARE(window->编辑框7->text(), setTime);
    // value(0) yields a default box if none was shown, so the comparison fails in the normal way
    // instead of reading past the end of the list.
    QCOMPARE(services->dialogs.shown.value(0).text,
             QStringLiteral("您设定了在【") + setTime + QStringLiteral("】进行【关机】操作！"));
}

void TestArming::confirmationComesBeforeTheTriggerStarts() {
    setFields(QStringLiteral("22"), QStringLiteral("30"), QStringLiteral("0"));
    QString setTimeWhileUp;
    // -1 is no interval seen here, so the later comparison with 0 also fails if the hook never
    // ran.
    int triggerWhileUp = -1;
    bool inputsFreeWhileUp = false;
    // Runs while the box is up, which is the only moment the order can be seen: afterwards the
    // trigger has started and the inputs are locked.
    services->dialogs.whileOpen = [&](const ShownBox &) {
        setTimeWhileUp = window->编辑框7->text();
        triggerWhileUp = window->时钟2->interval();
        inputsFreeWhileUp = inputsEnabled(true) && window->按钮1->text() == QStringLiteral("启动");
    };
    EnabledChanges changes(tenInputs());
    window->按钮1->click();

    QCOMPARE(services->dialogs.shown.size(), 1);
    const ShownBox box = services->dialogs.shown.at(0);
    QCOMPARE(box, (ShownBox{QStringLiteral("您设定了在【22时30分00秒】进行【关机】操作！"),
                            Information, QStringLiteral("提示：")}));
    // The set time is already in 编辑框7 while the box is up, but the trigger's interval is still 0.
    // It becomes 10 only after the box has closed.
    QCOMPARE(setTimeWhileUp, QStringLiteral("22时30分00秒"));
    QCOMPARE(triggerWhileUp, 0);
    QVERIFY(inputsFreeWhileUp);
    QCOMPARE(window->时钟2->interval(), 10);
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    QVERIFY(inputsEnabled(false));
    // Comparing the whole list checks the order and also that no input was switched twice or left
    // out.
    QCOMPARE(changes.order, inputNames());
}

void TestArming::alarmWithoutRingtoneIsRefused() {
    window->单选框6->click();
    // A marker text that arming would replace, so finding it again at the end shows that the
    // refusal left 编辑框7 alone.
    window->编辑框7->setText(QStringLiteral("untouched"));
    setFields(QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("5"));
    window->按钮1->click();

    QCOMPARE(services->dialogs.shown.size(), 1);
    const ShownBox box = services->dialogs.shown.at(0);
    QCOMPARE(box, (ShownBox{QStringLiteral("您选择了闹钟模式，却没有载入铃声，无法使用闹钟功能！"),
                            Information, QStringLiteral("警告：")}));
    // Padding happens before the check for a ringtone, so a refused attempt still turns "7" into
    // "07".
    QCOMPARE(fields(), QStringList({"07", "00", "05"}));
    // The refusal unchecks the alarm without choosing another mode, while 标签4 goes on showing 闹钟.
    for (QRadioButton *mode : actionModes())
        QVERIFY(!mode->isChecked());
    QCOMPARE(window->标签4->text(), QStringLiteral("闹钟"));
    QCOMPARE(window->按钮1->text(), QStringLiteral("启动"));
    QCOMPARE(window->时钟2->interval(), 0);
    QCOMPARE(window->编辑框7->text(), QStringLiteral("untouched"));
    QVERIFY(inputsEnabled(true));
}

void TestArming::armingRightAfterTheRefusalArmsAModelessSchedule() {
    window->单选框6->click();
    setFields(QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0"));
    window->按钮1->click();
    // The first click was refused and unchecked the alarm, so the ringtone check no longer applies
    // and this one arms. The message still says 闹钟 because that name was left in 标签4.
    window->按钮1->click();
    QCOMPARE(services->dialogs.shown.size(), 2);
    QCOMPARE(services->dialogs.shown.at(1).text,
             QStringLiteral("您设定了在【07时00分00秒】进行【闹钟】操作！"));
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    // The set time is reached, but with no mode checked neither a power request nor a play
    // follows, and the trigger runs on.
    services->clock.now = QDateTime(QDate(2026, 12, 20), QTime(7, 0, 0));
    services->heartbeat.beats(100);
    QVERIFY(services->power.requests.isEmpty());
    QVERIFY(services->sound.plays.isEmpty());
    QCOMPARE(window->时钟2->interval(), 10);
}

void TestArming::cancelAnsweredNoKeepsTheSchedule() {
    setFields(QStringLiteral("5"), QStringLiteral("30"), QStringLiteral("0"));
    window->按钮1->click();
    // Supplied after arming, so that it answers the question raised by the next click and not the
    // confirmation box.
    services->dialogs.answers = {MessageBoxAnswer::No};
    window->按钮1->click();
    // The confirmation and the question make two; answering No brings no further message.
    QCOMPARE(services->dialogs.shown.size(), 2);
    const ShownBox question = services->dialogs.shown.at(1);
    QCOMPARE(question,
             (ShownBox{QStringLiteral("您将取消在【05时30分00秒】进行【关机") + cancelQuestionTail,
                       YesNoQuestion, QStringLiteral("提示：")}));
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    QCOMPARE(window->编辑框7->text(), QStringLiteral("05时30分00秒"));
    QCOMPARE(window->时钟2->interval(), 10);
    QVERIFY(inputsEnabled(false));
}

void TestArming::cancelAnsweredYesInAPowerMode() {
    window->单选框2->click();
    setFields(QStringLiteral("5"), QStringLiteral("30"), QStringLiteral("0"));
    window->按钮1->click();
    services->dialogs.answers = {MessageBoxAnswer::Yes};
    bool armedWhileCancelledMessageUp = false;
    services->dialogs.whileOpen = [&](const ShownBox &box) {
        // The question opens first and passes through this hook as well. Checking the kind keeps
        // it from setting the flag, which must come from the message after it.
        if (box.kind == Information)
            armedWhileCancelledMessageUp = window->时钟2->interval() == 10 &&
                                           !window->编辑框7->text().isEmpty() &&
                                           inputsEnabled(false);
    };
    // Created after arming, so it records only the unlocking and not the locking that went before.
    EnabledChanges changes(tenInputs());
    window->按钮1->click();

    // In a power mode there are three boxes: the confirmation, the question and the message that
    // the schedule was cancelled.
    QCOMPARE(services->dialogs.shown.size(), 3);
    const ShownBox cancelled = services->dialogs.shown.at(2);
    QCOMPARE(cancelled,
             (ShownBox{QStringLiteral("您已经取消了在【05时30分00秒】进行【重启】操作！"),
                       Information, QStringLiteral("提示：")}));
    // The schedule is still fully armed while that message is up; it is taken down only once the
    // box has closed.
    QVERIFY(armedWhileCancelledMessageUp);
    QVERIFY(idle());
    QCOMPARE(changes.order, inputNames());
    // The fields keep their leading zeros and the mode stays chosen.
    QCOMPARE(fields(), QStringList({"05", "30", "00"}));
    QVERIFY(window->单选框2->isChecked());
    // Only cancelling an alarm stops the sound; the alarm test below expects one stop.
    QCOMPARE(services->sound.stops, 0);
}

void TestArming::cancelAnsweredYesInAlarmMode() {
    // A ringtone has to be present before the click on 按钮1, or the alarm would be refused.
    window->编辑框1->setText(QStringLiteral("/tmp/闹钟.mp3"));
    window->单选框6->click();
    setFields(QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0"));
    window->按钮1->click();
    services->clock.now = QDateTime(QDate(2026, 12, 20), QTime(7, 0, 0));
    services->heartbeat.beats(3); // ringing
    QVERIFY(window->stopAlarmItem->isVisible());

    services->dialogs.answers = {MessageBoxAnswer::Yes};
    window->按钮1->click();
    QCOMPARE(services->dialogs.shown.size(), 2); // no cancelled message
    QCOMPARE(services->dialogs.shown.at(1).text,
             QStringLiteral("您将取消在【07时00分00秒】进行【闹钟") + cancelQuestionTail);
    QVERIFY(idle());
    QVERIFY(!window->stopAlarmItem->isVisible());
    QCOMPARE(services->sound.stops, 1);
}

void TestArming::armCancelArmUsesTheCurrentFieldsAndMode() {
    setFields(QStringLiteral("5"), QStringLiteral("30"), QStringLiteral("0"));
    window->按钮1->click();
    services->dialogs.answers = {MessageBoxAnswer::Yes};
    window->按钮1->click();
    // The mode can be changed now because cancelling has unlocked the inputs.
    window->单选框5->click();
    window->编辑框4->stepBy(1); // "05" steps to "6"
    window->按钮1->click();
    // Arming reads the field afresh and pads the stepped "6" to "06", so nothing of the cancelled
    // 05:30 schedule remains.
    QCOMPARE(window->编辑框7->text(), QStringLiteral("06时30分00秒"));
    QCOMPARE(services->dialogs.shown.last().text,
             QStringLiteral("您设定了在【06时30分00秒】进行【冬眠】操作！"));
}

QTEST_MAIN(TestArming)
#include "tst_arming.moc"
