// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Asleep in the tray: with the window hidden, no schedule armed and no chime running, nothing can
// see the clock, and the heartbeat does not beat at all. Whatever can be seen or can act again
// wakes it, and the clock is current before it is seen.

#include "platform/heartbeat.h"
#include "program_fixture.h"
#include "ui/main_window.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>

namespace {

enum class State { Shown, Hidden, HiddenArmed, HiddenChiming };

} // namespace

Q_DECLARE_METATYPE(State)

class TestClockHold : public ProgramFixture {
    Q_OBJECT

public:
    TestClockHold()
        : ProgramFixture(Started) {}

private slots:
    void beatsOnlyWhileSomethingCanSeeOrAct_data();
    void beatsOnlyWhileSomethingCanSeeOrAct();
    void shownAgainTheClockIsCurrentBeforeItIsSeen();
    void disarmedInTheTrayItSleeps();
    void inTheTrayQtsPictureCacheIsEmpty_data();
    void inTheTrayQtsPictureCacheIsEmpty();

private:
    void hideToTray() { window->按钮6->click(); }
    QString clockText() const { return window->编辑框3->text(); }
};

void TestClockHold::beatsOnlyWhileSomethingCanSeeOrAct_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("beating");
    QTest::newRow("shown") << State::Shown << true;
    QTest::newRow("in the tray, nothing to do") << State::Hidden << false;
    QTest::newRow("in the tray, armed") << State::HiddenArmed << true;
    QTest::newRow("in the tray, chiming") << State::HiddenChiming << true;
}

void TestClockHold::beatsOnlyWhileSomethingCanSeeOrAct() {
    QFETCH(State, state);
    QFETCH(bool, beating);
    if (state != State::Shown)
        hideToTray();
    if (state == State::HiddenArmed)
        window->时钟2->setInterval(10);
    if (state == State::HiddenChiming)
        window->时钟3->setInterval(10);
    QVERIFY(window->时钟1->isRunning()); // the handlers' state is as it was
    QCOMPARE(services->heartbeat.isBeating(), beating);
    const QString before = clockText();
    services->clock.now = services->clock.now.addSecs(1);
    services->heartbeat.beatAfter(1000);
    QCOMPARE(clockText() != before, beating);
}

void TestClockHold::shownAgainTheClockIsCurrentBeforeItIsSeen() {
    hideToTray();
    QVERIFY(!services->heartbeat.isBeating());
    services->clock.now = services->clock.now.addSecs(3600);
    services->tray.click(platform::TrayIcon::Restore);
    QVERIFY(window->isVisible());
    QVERIFY(services->heartbeat.isBeating());
    // The beat comes at the next turn of the event loop, before the window's first frame.
    QVERIFY(services->heartbeat.beatRequested());
    services->heartbeat.beatIfRequested();
    QCOMPARE(clockText(), QStringLiteral("13时00分00秒"));
}

void TestClockHold::disarmedInTheTrayItSleeps() {
    window->时钟2->setInterval(10);
    hideToTray();
    QVERIFY(services->heartbeat.isBeating());
    window->时钟2->setInterval(0);
    QVERIFY(!services->heartbeat.isBeating());
    window->时钟3->setInterval(10); // a chime box ticked: awake again
    QVERIFY(services->heartbeat.isBeating());
}

void TestClockHold::inTheTrayQtsPictureCacheIsEmpty_data() {
    QTest::addColumn<QString>("running");
    QTest::newRow("nothing armed") << QString();
    QTest::newRow("armed") << QStringLiteral("时钟2");
    QTest::newRow("a chime") << QStringLiteral("时钟3");
}

void TestClockHold::inTheTrayQtsPictureCacheIsEmpty() {
    QFETCH(QString, running);
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    const QPixmapCache::Key shownKey = QPixmapCache::insert(picture);
    if (!running.isEmpty())
        window->findChild<platform::TimerControl *>(running)->setInterval(10);
    QPixmap found;
    QVERIFY(QPixmapCache::find(shownKey, &found)); // shown: the cache kept
    hideToTray();
    // Its timer would wake the process between the beats.
    QVERIFY(!QPixmapCache::find(shownKey, &found));
    QCOMPARE(services->heartbeat.isBeating(), !running.isEmpty());
}

QTEST_MAIN(TestClockHold)
#include "tst_clock_hold.moc"
