// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The beats between whole seconds: the real heartbeat beats just after each whole second, and
// once more when a timer starts or a user input has been handled. Each case here would act only
// a second later (or a day later) on whole-second beats alone; the test beats only where the
// real heartbeat would, and turns the event loop where the program asked for a beat.

#include "platform/heartbeat.h"
#include "program_fixture.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QDate today(2026, 12, 20);
const QString firstRingtone = QStringLiteral("/tmp/第一 铃声.mp3");
const QString secondRingtone = QStringLiteral("/tmp/第二 铃声.mp3");

} // namespace

class TestExtraBeats : public ProgramFixture {
    Q_OBJECT

public:
    TestExtraBeats()
        : ProgramFixture(Started) {}

private slots:
    void clockTextAtStart();
    void armInsideTheSetSecond();
    void chimeBoxTickedInsideTheFullHour();
    void ringtoneLoadedInsideTheChimeSecond();

private:
    // A beat of the real heartbeat just after the whole second `time`.
    void secondBegins(const QTime &time) {
        services->clock.now = QDateTime(today, time);
        services->heartbeat.beatAfter(1000);
    }
    void at(const QTime &time) { services->clock.now = QDateTime(today, time); }
    // A real click: press and release through the application, as from the mouse.
    void click(QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    void loadRingtone(const QString &path) {
        services->dialogs.fileChoices = {path};
        click(window->按钮2);
    }
    // The program asked for a beat: the real heartbeat makes it at the next turn of the event loop.
    // Nothing more is asked for until the next event.
    void nextLoopTurn() {
        QVERIFY(services->heartbeat.beatRequested());
        services->heartbeat.beatIfRequested();
        QVERIFY(!services->heartbeat.beatRequested());
    }
};

void TestExtraBeats::clockTextAtStart() {
    at(QTime(22, 29, 59, 400)); // started in the middle of a second
    QVERIFY(window->编辑框3->text().isEmpty());
    nextLoopTurn();
    QCOMPARE(window->编辑框3->text(), QStringLiteral("22时29分59秒"));
}

void TestExtraBeats::armInsideTheSetSecond() {
    secondBegins(QTime(22, 30, 0));
    window->编辑框4->setText(QStringLiteral("22"));
    window->编辑框5->setText(QStringLiteral("30"));
    window->编辑框6->setText(QStringLiteral("0"));
    at(QTime(22, 30, 0, 400));
    click(window->按钮1); // 启动
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    QVERIFY(services->power.requests.isEmpty());
    nextLoopTurn();
    QCOMPARE(services->power.requests, QList<int>({1}));
}

void TestExtraBeats::chimeBoxTickedInsideTheFullHour() {
    loadRingtone(firstRingtone);
    click(window->选择框2); // 半点报时: 时钟3 runs, but the full hour stays silent
    secondBegins(QTime(12, 0, 0));
    QVERIFY(services->sound.plays.isEmpty());
    at(QTime(12, 0, 0, 500));
    click(window->选择框1); // 整点报时
    QVERIFY(window->选择框1->isChecked());
    QVERIFY(services->sound.plays.isEmpty());
    nextLoopTurn();
    QCOMPARE(services->sound.plays, (QList<QPair<int, QString>>{{-1, firstRingtone}}));
}

void TestExtraBeats::ringtoneLoadedInsideTheChimeSecond() {
    loadRingtone(firstRingtone);
    click(window->选择框1); // 整点报时
    secondBegins(QTime(12, 0, 0));
    QCOMPARE(services->sound.plays.size(), 1);
    at(QTime(12, 0, 0, 600));
    loadRingtone(secondRingtone);
    QCOMPARE(window->编辑框1->text(), secondRingtone);
    QCOMPARE(services->sound.plays.size(), 1);
    nextLoopTurn();
    QCOMPARE(services->sound.plays.last(), (QPair<int, QString>(-1, secondRingtone)));
}

QTEST_MAIN(TestExtraBeats)

#include "tst_extra_beats.moc"
