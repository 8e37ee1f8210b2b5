// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The live clock: 编辑框3 and 标签7 from one reading of the wall clock on every tick of 时钟1.

#include "platform/heartbeat.h"
#include "program_fixture.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Sets the wall clock by hand, beats the heartbeat and compares the two texts that show the time.
// The fixture stops at Built, so the tests call program->start() themselves and can look at the
// window before the first beat. Changing the clock alone shows nothing; the texts follow at the
// next beat, provided 时钟1 is running. Besides the formats, the tests cover how often the clock is
// read, which changes are announced and that 时钟1 ticks ahead of 时钟2.
class TestClockDisplay : public ProgramFixture {
    Q_OBJECT

public:
    TestClockDisplay()
        : ProgramFixture(Built) {}

private slots:
    void placeholdersUntilTheFirstTick();
    void texts_data();
    void texts();
    void bothTextsComeFromOneReading();
    void changes_data();
    void changes();
    void clockTicksFirstInEveryBeat();
    void stoppedClockKeepsTheLastText();

private:
    void setTime(const QDateTime &at) { services->clock.now = at; }
};

void TestClockDisplay::placeholdersUntilTheFirstTick() {
    program->start();
    // Starting the program does not fill in the time: until a beat comes, 标签7 keeps its initial
    // text and 编辑框3 is empty.
    QCOMPARE(window->标签7->text(), QStringLiteral("标签"));
    QCOMPARE(window->编辑框3->text(), QString());
    services->heartbeat.beats(1);
    // The expected noon is the time the fixture's clock holds when a test has not set it.
    QCOMPARE(window->编辑框3->text(), QStringLiteral("12时00分00秒"));
}

void TestClockDisplay::texts_data() {
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("clockText");
    QTest::addColumn<QString>("dateTimeLine");

    const QDate day(2026, 12, 20);
    // The time is padded to two digits in both texts, but the month and day are not: 5 January
    // 2027 at 7:05:09 reads "2027年1月5日 07:05:09".
    QTest::newRow("midnight") << QDateTime(day, QTime(0, 0, 0)) << QStringLiteral("00时00分00秒")
                              << QStringLiteral("北京时间：2026年12月20日 00:00:00");
    QTest::newRow("single digits")
        << QDateTime(day, QTime(9, 0, 5)) << QStringLiteral("09时00分05秒")
        << QStringLiteral("北京时间：2026年12月20日 09:00:05");
    QTest::newRow("last second of the day")
        << QDateTime(day, QTime(23, 59, 59)) << QStringLiteral("23时59分59秒")
        << QStringLiteral("北京时间：2026年12月20日 23:59:59");
    QTest::newRow("single-digit month and day")
        << QDateTime(QDate(2027, 1, 5), QTime(7, 5, 9)) << QStringLiteral("07时05分09秒")
        << QStringLiteral("北京时间：2027年1月5日 07:05:09");
}

void TestClockDisplay::texts() {
    QFETCH(QDateTime, at);
    QFETCH(QString, clockText);
    QFETCH(QString, dateTimeLine);

    program->start();
    setTime(at);
    services->heartbeat.beats(1);
    QCOMPARE(window->编辑框3->text(), clockText);
    // Six digits and the three characters 时, 分 and 秒, each one QChar, make nine whatever the hour.
    QCOMPARE(window->编辑框3->text().size(), 9);
    QCOMPARE(window->标签7->text(), dateTimeLine);
}

void TestClockDisplay::bothTextsComeFromOneReading() {
    program->start();
    const QDate day(2026, 12, 20);
    // Each reading hands out the next instant: a second reading within the tick would mix them.
    services->clock.upcoming = {QDateTime(day, QTime(10, 59, 59)), QDateTime(day, QTime(11, 0, 0))};
    // Set to zero after start(), so that only readings made during the beat are counted.
    services->clock.readings = 0;
    services->heartbeat.beats(1);
    QCOMPARE(services->clock.readings, 1);
    // Both texts must show 10:59:59. Had one of them read the clock again, it would show 11:00:00.
    QCOMPARE(window->编辑框3->text(), QStringLiteral("10时59分59秒"));
    QCOMPARE(window->标签7->text(), QStringLiteral("北京时间：2026年12月20日 10:59:59"));
}

void TestClockDisplay::changes_data() {
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QString>("finalLine");

    const QDate day(2026, 12, 20);
    // Never a text that joins the old hour to the new minute and second.
    QTest::newRow("change of hour")
        << QDateTime(day, QTime(10, 59, 59)) << QDateTime(day, QTime(11, 0, 0))
        << QStringList({"10时59分59秒", "11时00分00秒"})
        << QStringLiteral("北京时间：2026年12月20日 11:00:00");
    // The second is the same, the time is not: shown at once, not a second later.
    QTest::newRow("clock set a minute on")
        << QDateTime(day, QTime(10, 0, 5)) << QDateTime(day, QTime(10, 1, 5))
        << QStringList({"10时00分05秒", "10时01分05秒"})
        << QStringLiteral("北京时间：2026年12月20日 10:01:05");
    // The same clock text a day later: only the date line changes.
    QTest::newRow("resume a day later")
        << QDateTime(day, QTime(10, 0, 5)) << QDateTime(day.addDays(1), QTime(10, 0, 5))
        << QStringList({"10时00分05秒"}) << QStringLiteral("北京时间：2026年12月21日 10:00:05");
}

void TestClockDisplay::changes() {
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QStringList, seen);
    QFETCH(QString, finalLine);

    program->start();
    QStringList texts;
    // QLineEdit emits textChanged only when the text really differs, so the list holds the
    // distinct texts in turn and not one entry per beat.
    connect(window->编辑框3, &QLineEdit::textChanged, this,
            [&](const QString &text) { texts.append(text); });
    setTime(from);
    // Fifty beats within one instant add a single entry, because the text is the same after the
    // first.
    services->heartbeat.beats(50);
    setTime(to);
    // One beat must be enough to show the new time.
    services->heartbeat.beats(1);
    // In the row a day later the list has one entry, since 编辑框3 reads the same on both days; the
    // new date shows only in 标签7, checked next.
    QCOMPARE(texts, seen);
    QCOMPARE(window->标签7->text(), finalLine);
}

void TestClockDisplay::clockTicksFirstInEveryBeat() {
    program->start();
    QString seenByTrigger;
    // Captures what 编辑框3 holds at the moment 时钟2 ticks, which depends on whether 时钟1 has already
    // ticked in the same beat.
    connect(window->时钟2, &platform::TimerControl::tick, this,
            [&] { seenByTrigger = window->编辑框3->text(); });
    // 时钟2 has interval 0 until a schedule is armed, so it is started directly here.
    window->时钟2->setInterval(10);
    setTime(QDateTime(QDate(2026, 12, 20), QTime(22, 30, 0)));
    services->heartbeat.beats(1);
    // This is the first beat, so if 时钟2 ticked ahead of 时钟1 the captured text would still be
    // empty.
    QCOMPARE(seenByTrigger, QStringLiteral("22时30分00秒"));
}

void TestClockDisplay::stoppedClockKeepsTheLastText() {
    program->start();
    services->heartbeat.beats(1);
    // An interval of 0 stops the timer. The heartbeat goes on, but 13:00:00 never reaches the
    // field.
    window->时钟1->setInterval(0);
    setTime(QDateTime(QDate(2026, 12, 20), QTime(13, 0, 0)));
    services->heartbeat.beats(5);
    QCOMPARE(window->编辑框3->text(), QStringLiteral("12时00分00秒"));
}

QTEST_MAIN(TestClockDisplay)
#include "tst_clock_display.moc"
