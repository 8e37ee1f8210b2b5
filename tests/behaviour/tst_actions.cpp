// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Action modes, the trigger on 时钟2 and the immediate action buttons.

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

// Picks action modes in the window, arms a schedule and lets the heartbeat run at chosen times,
// then compares the requests that reached the power and sound services with the ones expected.
// Schedules go in through arm(), which works the real widgets, and runSecond() then sets the wall
// clock and beats. What the tests read back is shared state: the recorded requests and plays add
// up over a test, so the later counts include the earlier ones. The data-driven tests take their
// rows from the _data method of the same name.
class TestActions : public ProgramFixture {
    Q_OBJECT

public:
    TestActions()
        : ProgramFixture(Started) {}

private slots:
    void modeNameFollowsTheLastRadioClicked();
    void modesAgreeAgainAfterNoneWasChecked();
    void triggerFiresOnEveryTickOfTheMatchingSecondOnly_data();
    void triggerFiresOnEveryTickOfTheMatchingSecondOnly();
    void noCheckedModeFiresNothing();
    void setTimesThatCanNeverMatch_data();
    void setTimesThatCanNeverMatch();
    void alarmPlaysWithCount100AndShowsTheStopItem();
    void immediateButtons_data();
    void immediateButtons();

private:
    // Armed through the window: the time in 编辑框4-6 (时, 分, 秒) and a click on 按钮1 (启动);
    // the box that confirms it is answered and forgotten.
    void arm(const QTime &at) {
        // The numbers go in without padding, so 7:00:00 is typed as "7", "0", "0", while 编辑框7 is
        // expected to read "07时00分00秒" after the click.
        window->编辑框4->setText(QString::number(at.hour()));
        window->编辑框5->setText(QString::number(at.minute()));
        window->编辑框6->setText(QString::number(at.second()));
        QTest::mouseClick(window->按钮1, Qt::LeftButton);
        QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
        QCOMPARE(window->编辑框7->text(), at.toString(QStringLiteral("HH时mm分ss秒")));
        // Without this the confirmation box would still be on record, and a test that expects no
        // dialog after arming would fail.
        services->dialogs.shown.clear();
    }
    // Armed, and then the set-time field (编辑框7) holding a text that arming never writes.
    void armWithSetTimeText(const QString &setTime) {
        // Arming writes 编辑框7 itself, so the replacement text has to go in afterwards or it would
        // be overwritten.
        arm(QTime(22, 30, 0));
        window->编辑框7->setText(setTime);
    }
    // One second of beats at the given time of day.
    void runSecond(const QTime &time) {
        // The clock stands still for all 100 beats, so each beat falls in the same second of the
        // day.
        services->clock.now = QDateTime(QDate(2026, 12, 20), time);
        services->heartbeat.beats(100);
    }
};

void TestActions::modeNameFollowsTheLastRadioClicked() {
    QStringList names;
    // The names are collected in the order of actionModes(), so the comparison below also pins
    // which mode sits at which place in that list.
    for (QRadioButton *mode : actionModes()) {
        mode->click();
        names.append(window->标签4->text());
        QVERIFY(mode->isChecked());
    }
    QCOMPARE(names, QStringList({"关机", "重启", "注销", "休眠", "冬眠", "闹钟"}));
    window->单选框2->click();
    QCOMPARE(window->标签4->text(), QStringLiteral("重启"));
}

void TestActions::modesAgreeAgainAfterNoneWasChecked() {
    // As a refused alarm leaves it: no mode checked, 标签4 still "闹钟".
    window->单选框6->click();
    // Qt does not let the checked button of an exclusive group be unchecked by setChecked(false).
    // Exclusivity is switched off for that one call and restored, so that the next click works on
    // a normal group.
    window->单选框6->setAutoExclusive(false);
    window->单选框6->setChecked(false);
    window->单选框6->setAutoExclusive(true);
    window->单选框4->click();
    QVERIFY(window->单选框4->isChecked());
    QCOMPARE(window->标签4->text(), QStringLiteral("休眠"));
}

void TestActions::triggerFiresOnEveryTickOfTheMatchingSecondOnly_data() {
    QTest::addColumn<int>("mode");
    // Only the five power modes are listed. The sixth, the alarm, plays a sound instead of sending
    // a power request and has its own test.
    for (int mode = 1; mode <= 5; ++mode)
        QTest::newRow(qPrintable(QStringLiteral("code %1").arg(mode))) << mode;
}

void TestActions::triggerFiresOnEveryTickOfTheMatchingSecondOnly() {
    QFETCH(int, mode);
    // Codes start at 1 and list positions at 0, so code 3 clicks the mode at index 2.
    actionModes().at(mode - 1)->click();
    arm(QTime(22, 30, 0));
    runSecond(QTime(22, 29, 59));
    QVERIFY(services->power.requests.isEmpty());
    runSecond(QTime(22, 30, 0));
    // The expected list is the mode's code 100 times over, one request for each beat within the
    // second.
    QCOMPARE(services->power.requests, QList<int>(100, mode));
    runSecond(QTime(22, 30, 1));
    // Still 100 in total: the second after the set time added nothing.
    QCOMPARE(services->power.requests.size(), 100);
    // Never disarms: the next day brings it again.
    QCOMPARE(window->时钟2->interval(), 10);
    QCOMPARE(window->编辑框7->text(), QStringLiteral("22时30分00秒"));
    runSecond(QTime(22, 30, 0));
    QCOMPARE(services->power.requests.size(), 200);
    QVERIFY(services->sound.plays.isEmpty());
}

void TestActions::noCheckedModeFiresNothing() {
    // Exclusivity has to be off here too, or 单选框1 would stay checked and the schedule would send
    // power requests.
    window->单选框1->setAutoExclusive(false);
    window->单选框1->setChecked(false);
    window->单选框1->setAutoExclusive(true);
    arm(QTime(22, 30, 0));
    runSecond(QTime(22, 30, 0));
    QVERIFY(services->power.requests.isEmpty());
    QVERIFY(services->sound.plays.isEmpty());
    // The trigger keeps running although it had nothing to do at the set time.
    QCOMPARE(window->时钟2->interval(), 10);
}

void TestActions::setTimesThatCanNeverMatch_data() {
    QTest::addColumn<QString>("setTime");
    QTest::newRow("empty hour") << QStringLiteral("时00分00秒");
    QTest::newRow("three digits") << QStringLiteral("100时00分00秒");
    QTest::newRow("hour 24") << QStringLiteral("24时00分00秒");
    QTest::newRow("empty set time") << QString();
}

void TestActions::setTimesThatCanNeverMatch() {
    QFETCH(QString, setTime);
    armWithSetTimeText(setTime);
    // These times are the near misses. Midnight would fire if hour 24 wrapped round or an empty
    // hour counted as 0, and 10:00:00 would fire if "100" were cut to two digits.
    for (const QTime &time : {QTime(0, 0, 0), QTime(10, 0, 0), QTime(23, 59, 59)})
        runSecond(time);
    QVERIFY(services->power.requests.isEmpty());
    QCOMPARE(window->时钟2->interval(), 10);
}

void TestActions::alarmPlaysWithCount100AndShowsTheStopItem() {
    const QString ringtone = QStringLiteral("/home/用户/音乐/早安 #1 100%?.mp3");
    // The spaces, "#", "%" and "?" have special meaning in a URL. The player must be handed the
    // path exactly as it stands in 编辑框1.
    window->编辑框1->setText(ringtone);
    window->单选框6->click();
    arm(QTime(7, 0, 0));
    runSecond(QTime(6, 59, 59));
    QVERIFY(services->sound.plays.isEmpty());
    QVERIFY(!window->stopAlarmItem->isVisible());
    runSecond(QTime(7, 0, 0));
    // The two hundreds differ: the outer one is the number of plays, one per beat, and the inner
    // one is the count passed with each play.
    QCOMPARE(services->sound.plays, (QList<QPair<int, QString>>(100, {100, ringtone})));
    QVERIFY(window->stopAlarmItem->isVisible());
    QVERIFY(services->power.requests.isEmpty());
    // Once the second has passed no more plays are requested, yet the schedule stays armed and the
    // stop item stays visible.
    runSecond(QTime(7, 0, 1));
    QCOMPARE(services->sound.plays.size(), 100);
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    QCOMPARE(window->时钟2->interval(), 10);
    QVERIFY(window->stopAlarmItem->isVisible());
}

void TestActions::immediateButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    // The codes are the same ones the scheduled modes send, so 关机 is 1 whether it comes from 按钮8
    // or from the trigger.
    QTest::newRow("关机") << QStringLiteral("按钮8") << 1;
    QTest::newRow("重启") << QStringLiteral("按钮9") << 2;
    QTest::newRow("注销") << QStringLiteral("按钮10") << 3;
    QTest::newRow("休眠") << QStringLiteral("按钮11") << 4;
}

void TestActions::immediateButtons() {
    QFETCH(QString, button);
    QFETCH(int, code);
    arm(QTime(22, 30, 0));
    // The button is looked up by object name, so the names in the data rows must match those set
    // in the window.
    window->findChild<QPushButton *>(button)->click();
    // Exactly one request comes from the click, with no dialog first; arm() has already cleared
    // its own box from the record.
    QCOMPARE(services->power.requests, QList<int>({code}));
    QVERIFY(services->dialogs.shown.isEmpty());
    // The armed schedule is left as it was.
    QCOMPARE(window->编辑框7->text(), QStringLiteral("22时30分00秒"));
    QCOMPARE(window->时钟2->interval(), 10);
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
}

QTEST_MAIN(TestActions)
#include "tst_actions.moc"
