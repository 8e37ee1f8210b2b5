// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ringtone, the alarm stop from each of its callers, and the chimes.

#include "platform/heartbeat.h"
#include "program_fixture.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Drives the main window's buttons and check boxes on test doubles and checks what reaches the
// sound service, the message boxes and the window's own fields. The tests load a ringtone through
// the scripted file dialog, tick a chime or arm the alarm, then set the fake clock and send the
// beats by hand. Results are read from what the doubles recorded: plays, stops and boxes shown.
// Dialog answers and callbacks have to be in place before the click that opens the dialog, because
// they are used while that click is still being handled.
constexpr auto Information = platform::MessageBoxKind::Information;

using platform::MessageBoxAnswer;

class TestSoundHandlers : public ProgramFixture {
    Q_OBJECT

public:
    TestSoundHandlers()
        : ProgramFixture(Started) {}

private slots:
    void loadCopiesTheChosenFileEvenAfterACancel();
    void alarmStopFromEachCaller_data();
    void alarmStopFromEachCaller();
    void trayAlarmStopDoesNothingWhileABoxIsUp();
    void alarmStopWithNothingArmedOrPlaying();
    void chimeSwitchRefusesWithoutRingtone_data();
    void chimeSwitchRefusesWithoutRingtone();
    void chimeSwitchStartsTheChimeSilently();
    void chimeTimes_data();
    void chimeTimes();
    void chimePlaysTheRingtoneLoadedLater();

private:
    // Sets the time once and then beats 100 times, so that the beats share one clock time. With a
    // timer interval of 10 ms, 100 ticks stand for one whole second of the program.
    void runSecond(const QTime &time) {
        services->clock.now = QDateTime(QDate(2026, 12, 20), time);
        services->heartbeat.beats(100);
    }
    // Replaces the queued file choices with this one path, then opens the dialog through the
    // button, so the path reaches the program the way a user's choice does.
    void loadRingtone(const QString &path) {
        services->dialogs.fileChoices = {path};
        window->按钮2->click();
    }
};

void TestSoundHandlers::loadCopiesTheChosenFileEvenAfterACancel() {
    const QString first = QStringLiteral("/home/用户/音乐/早安 #1.mp3");
    const QString second = QStringLiteral("/tmp/b 100%?.mp3");
    // One entry for each of the three clicks below. The paths hold a space, Chinese characters, #,
    // % and ?, which could come out changed if a path went through a URL on its way to the field.
    services->dialogs.fileChoices = {first, QString(), second};
    window->按钮2->click();
    QCOMPARE(window->编辑框1->text(), first);
    window->按钮2->click(); // cancelled: the dialog still holds the last choice
    QCOMPARE(window->编辑框1->text(), first);
    window->按钮2->click();
    QCOMPARE(window->编辑框1->text(), second);
    QCOMPARE(services->log.count(QStringLiteral("open-file dialog")), 3);
    QVERIFY(services->dialogs.shown.isEmpty());
    // Choosing a file must not start it playing.
    QVERIFY(services->sound.plays.isEmpty());
}

void TestSoundHandlers::alarmStopFromEachCaller_data() {
    QTest::addColumn<QString>("caller");
    QTest::newRow("按钮3 关闭") << QStringLiteral("button");
    QTest::newRow("tray item 关闭闹钟") << QStringLiteral("tray");
    QTest::newRow("cancelling the armed alarm") << QStringLiteral("cancel");
}

// Arms the alarm for seven o'clock, lets that second pass so that it goes off, then stops it in
// the way the row names. The three ways must leave the same state behind; they differ in the one
// question that cancelling asks.
void TestSoundHandlers::alarmStopFromEachCaller() {
    QFETCH(QString, caller);
    const QString ringtone = QStringLiteral("/tmp/闹钟.mp3");
    loadRingtone(ringtone);
    window->单选框6->click();
    window->编辑框4->setText(QStringLiteral("7"));
    window->选择框2->click(); // a chime, which the alarm stop leaves alone
    window->按钮1->click();
    runSecond(QTime(7, 0, 0));
    QVERIFY(window->stopAlarmItem->isVisible());
    // Counted after the alarm went off, so that boxes shown up to then don't matter: the button
    // and the tray item add none, cancelling adds one.
    const qsizetype boxesBefore = services->dialogs.shown.size();

    if (caller == QLatin1String("button")) {
        window->按钮3->click();
    } else if (caller == QLatin1String("tray")) {
        window->stopAlarmItem->trigger();
    } else {
        services->dialogs.answers = {MessageBoxAnswer::Yes};
        window->按钮1->click();
    }

    QCOMPARE(services->dialogs.shown.size(), boxesBefore + (caller == "cancel" ? 1 : 0));
    QCOMPARE(services->sound.stops, 1);
    QVERIFY(!window->stopAlarmItem->isVisible());
    QCOMPARE(window->编辑框7->text(), QString());
    // An interval of 0 means the timer is stopped; 时钟2 runs at 10 while something is armed.
    QCOMPARE(window->时钟2->interval(), 0);
    QCOMPARE(window->按钮1->text(), QStringLiteral("启动"));
    for (QWidget *input : tenInputs())
        QVERIFY(input->isEnabled());
    // What it leaves alone.
    QCOMPARE(window->编辑框1->text(), ringtone);
    QVERIFY(window->单选框6->isChecked());
    QCOMPARE(window->标签4->text(), QStringLiteral("闹钟"));
    // The hour was typed as "7" and has been padded to two digits since; the stop keeps it.
    QCOMPARE(window->编辑框4->text(), QStringLiteral("07"));
    QVERIFY(window->选择框2->isChecked());
    QCOMPARE(window->时钟3->interval(), 10);
}

// Triggers the stop item from inside the open exit question. A stop that got through would count
// in the sound double and hide the item, so both are checked.
void TestSoundHandlers::trayAlarmStopDoesNothingWhileABoxIsUp() {
    // Shown by hand, since no alarm rings here: a hidden item does nothing when triggered, and the
    // test would then pass without testing the open box.
    window->stopAlarmItem->setVisible(true);
    services->dialogs.answers = {MessageBoxAnswer::No};
    services->dialogs.whileOpen = [&](const ShownBox &) { window->stopAlarmItem->trigger(); };
    window->按钮5->click(); // the exit question
    QCOMPARE(services->sound.stops, 0);
    QVERIFY(window->stopAlarmItem->isVisible());
}

void TestSoundHandlers::alarmStopWithNothingArmedOrPlaying() {
    window->按钮3->click();
    QCOMPARE(window->按钮1->text(), QStringLiteral("启动"));
    QCOMPARE(window->时钟2->interval(), 0);
    QVERIFY(services->dialogs.shown.isEmpty());
    // The button passes the stop on without asking whether anything plays, so one stop is recorded
    // even here.
    QCOMPARE(services->sound.stops, 1); // which does nothing when nothing plays
}

void TestSoundHandlers::chimeSwitchRefusesWithoutRingtone_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("otherAlreadyOn");
    QTest::newRow("整点报时") << QStringLiteral("选择框1")
                              << QStringLiteral("你还未载入音频文件，无法使用整点报时功能")
                              << false;
    QTest::newRow("半点报时") << QStringLiteral("选择框2")
                              << QStringLiteral("你还未载入音频文件，无法使用半点报时功能")
                              << false;
    QTest::newRow("整点报时 while 时钟3 runs")
        << QStringLiteral("选择框1") << QStringLiteral("你还未载入音频文件，无法使用整点报时功能")
        << true;
}

// The click ticks the box first, then the message comes up, and the tick is taken back after it
// closes. The callback notes the state in between.
void TestSoundHandlers::chimeSwitchRefusesWithoutRingtone() {
    QFETCH(QString, box);
    QFETCH(QString, message);
    QFETCH(bool, otherAlreadyOn);
    // Set directly, because without a ringtone the other box would be refused too and could not
    // start the timer.
    if (otherAlreadyOn)
        window->时钟3->setInterval(10);
    bool tickedWhileUp = false;
    auto *check = window->findChild<QCheckBox *>(box);
    services->dialogs.whileOpen = [&](const ShownBox &) { tickedWhileUp = check->isChecked(); };
    check->click();
    QCOMPARE(services->dialogs.shown.size(), 1);
    QCOMPARE(services->dialogs.shown.at(0),
             (ShownBox{message, Information, QStringLiteral("提示：")}));
    QVERIFY(tickedWhileUp); // unticked once the box is closed
    QVERIFY(!check->isChecked());
    // A refusal leaves the timer as it was: 10 if it ran already, 0 if it did not.
    QCOMPARE(window->时钟3->interval(), otherAlreadyOn ? 10 : 0);
    // Unticking shows nothing.
    check->setChecked(true);
    // setChecked() emits no clicked(), so ticking from code brings no message. This click unticks
    // the box, and the count stays at 1.
    check->click();
    QCOMPARE(services->dialogs.shown.size(), 1);
}

void TestSoundHandlers::chimeSwitchStartsTheChimeSilently() {
    loadRingtone(QStringLiteral("/tmp/chime.mp3"));
    window->选择框1->click();
    QCOMPARE(window->时钟3->interval(), 10);
    window->选择框2->click(); // restarts with the same interval
    QCOMPARE(window->时钟3->interval(), 10);
    // Ticking a box starts the timer and nothing else; sound waits for a matching time.
    QVERIFY(services->sound.plays.isEmpty());
    QVERIFY(services->dialogs.shown.isEmpty());
}

void TestSoundHandlers::chimeTimes_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("fullHourBox");
    QTest::addColumn<bool>("halfHourBox");
    QTest::addColumn<bool>("sounds");
    QTest::newRow("midnight") << QTime(0, 0, 0) << true << false << true;
    QTest::newRow("noon") << QTime(12, 0, 0) << true << false << true;
    QTest::newRow("23:00") << QTime(23, 0, 0) << true << false << true;
    QTest::newRow("00:30") << QTime(0, 30, 0) << false << true << true;
    QTest::newRow("06:30") << QTime(6, 30, 0) << false << true << true;
    QTest::newRow("23:30") << QTime(23, 30, 0) << false << true << true;
    // Both boxes are ticked in the rows that miss by a second, so the time alone must keep them
    // silent. The "only" rows further down do the reverse: a right time with the wrong box.
    QTest::newRow("second after noon") << QTime(12, 0, 1) << true << true << false;
    QTest::newRow("second before noon") << QTime(11, 59, 59) << true << true << false;
    QTest::newRow("second before 23:30") << QTime(23, 29, 59) << true << true << false;
    QTest::newRow("second after 23:30") << QTime(23, 30, 1) << true << true << false;
    QTest::newRow("noon, only the half-hour box") << QTime(12, 0, 0) << false << true << false;
    QTest::newRow("23:30, only the full-hour box") << QTime(23, 30, 0) << true << false << false;
    QTest::newRow("quarter past") << QTime(10, 15, 0) << true << true << false;
}

void TestSoundHandlers::chimeTimes() {
    QFETCH(QTime, time);
    QFETCH(bool, fullHourBox);
    QFETCH(bool, halfHourBox);
    QFETCH(bool, sounds);
    const QString ringtone = QStringLiteral("/tmp/报时.mp3");
    loadRingtone(ringtone);
    // setChecked() does not run the click handler, so the boxes are set without starting the
    // timer; its interval is set by hand below.
    window->选择框1->setChecked(fullHourBox);
    window->选择框2->setChecked(halfHourBox);
    window->时钟3->setInterval(10);
    runSecond(time);
    // A request on every tick of the matching second; the sound service makes it one sound.
    const auto expected =
        sounds ? QList<QPair<int, QString>>(100, {-1, ringtone}) : QList<QPair<int, QString>>();
    // Compares the whole list, so a missing or an extra request fails too. Noon with the full-hour
    // box gives 100 entries, one a beat; 12:00:01 with both boxes gives none.
    QCOMPARE(services->sound.plays, expected);
}

// The chime is switched on with the first file loaded and must play the second, so the path has to
// be read when the chime sounds, not when the box is ticked.
void TestSoundHandlers::chimePlaysTheRingtoneLoadedLater() {
    loadRingtone(QStringLiteral("/tmp/first.mp3"));
    window->选择框1->click();
    loadRingtone(QStringLiteral("/tmp/second.mp3"));
    runSecond(QTime(9, 0, 0));
    // value(0) gives a default pair when the list is empty, so a silent chime fails the comparison
    // instead of reading past the end.
    QCOMPARE(services->sound.plays.value(0), (QPair<int, QString>(-1, "/tmp/second.mp3")));
}

QTEST_MAIN(TestSoundHandlers)
#include "tst_sound_handlers.moc"
