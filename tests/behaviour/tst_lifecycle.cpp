// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, hiding to the tray, the minimised-window check, the exit sequence and the farewell.

#include "app/lifecycle.h"
#include "platform/heartbeat.h"
#include "program_fixture.h"
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

// Takes the program from its first showing to the destruction of its window and checks what
// happens on the way, and in which order. The test services record what the program does:
// services->log keeps dialogs and tray actions in sequence, and services->dialogs keeps the boxes
// shown, supplies prepared answers and runs a callback while a dialog is open. Those callbacks let
// a test look at the window, or press something, in the middle of a handler. Destruction is only
// requested by the program, so a test calls runDeferredDeletes() before asking windowDestroyed().
constexpr auto Information = platform::MessageBoxKind::Information;
constexpr auto YesNoQuestion = platform::MessageBoxKind::YesNoQuestion;

using platform::MessageBoxAnswer;

class TestLifecycle : public ProgramFixture {
    Q_OBJECT

public:
    TestLifecycle()
        : ProgramFixture(Exposed) {}

private slots:
    void createdHandler();
    void hideToTray_data();
    void hideToTray();
    void minimisedWindowGoesToTheTray_data();
    void minimisedWindowGoesToTheTray();
    void neverHidesBehindAnOpenDialog_data();
    void neverHidesBehindAnOpenDialog();
    void exitAnsweredNoChangesNothing_data();
    void exitAnsweredNoChangesNothing();
    void exitAnsweredYes_data();
    void exitAnsweredYes();
    void closeRequestDestroysWithoutQuestion();
    void trayExitDoesNothingWhileABoxIsUp();
    void noHandlerRunsAgainWhileItsDialogIsUp_data();
    void noHandlerRunsAgainWhileItsDialogIsUp();
    void repeatedDestroyHasNoFurtherEffect();
    void endAtOnceShowsNoBox();

private:
    // Everything the exit question must leave as it was.
    struct Snapshot {
        bool visible, minimised, trayInstalled, hideItem, showItem, stopAlarmItem;
        int clock, trigger, chime;
        // A field added to the struct must be added to both ties, or a change in it goes
        // unnoticed.
        bool operator==(const Snapshot &o) const {
            return std::tie(visible, minimised, trayInstalled, hideItem, showItem, stopAlarmItem,
                            clock, trigger, chime) ==
                   std::tie(o.visible, o.minimised, o.trayInstalled, o.hideItem, o.showItem,
                            o.stopAlarmItem, o.clock, o.trigger, o.chime);
        }
    };
    // The values are matched to the fields by position. Two swapped flags would still compile, so
    // keep the order of the declaration. The window must still exist when this is called.
    Snapshot snapshot() const {
        return {window->isVisible(),           window->isMinimized(),
                services->tray.installed,      window->hideItem->isVisible(),
                window->showItem->isVisible(), window->stopAlarmItem->isVisible(),
                window->时钟1->interval(),     window->时钟2->interval(),
                window->时钟3->interval()};
    }
    // Carries out the deletions the program has asked for.
    static void runDeferredDeletes() {
        // The null receiver means the pending deletions of any object. A test slot does not return
        // to the event loop by itself, so without this call the requested deletions would stay
        // pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asks the program rather than the fixture's window pointer, which must not be followed once
    // the window is gone.
    bool windowDestroyed() const { return program->window() == nullptr; }
};

void TestLifecycle::createdHandler() {
    QVERIFY(window->isVisible());
    // These two entries open the log of a started program; exitAnsweredYes() skips them with
    // mid(2).
    QCOMPARE(services->log, QStringList({"look 3", "tray install"}));
    QCOMPARE(services->tray.tooltip, QStringLiteral(" Doduvar\r\nby：Rirevi\r\nQQ：800100200"));
    // Icons have no equality operator; equal cache keys show that both share the same contents.
    QCOMPARE(services->tray.icon.cacheKey(), window->windowIcon().cacheKey());
    QCOMPARE(services->tray.menu, window->trayMenu);
    QVERIFY(window->hideItem->isVisible());
    QVERIFY(!window->showItem->isVisible());
    QVERIFY(!window->stopAlarmItem->isVisible());
    QVERIFY(window->exitItem->isVisible());
    // Only the clock runs after start-up. An interval of 0 means the timer is stopped.
    QCOMPARE(window->时钟1->interval(), 10);
    QCOMPARE(window->时钟2->interval(), 0);
    QCOMPARE(window->时钟3->interval(), 0);
    // 按钮4 has no handler and stays disabled.
    QVERIFY(!window->按钮4->isEnabled());
}

void TestLifecycle::hideToTray_data() {
    QTest::addColumn<bool>("trayAvailable");
    QTest::newRow("tray") << true;
    QTest::newRow("no tray: stays minimised on the taskbar") << false;
}

void TestLifecycle::hideToTray() {
    QFETCH(bool, trayAvailable);
    services->tray.available = trayAvailable;
    window->按钮6->click();
    // Qt counts a minimised window as visible, so without a tray the window is both minimised and
    // visible. With one it is hidden as well.
    QCOMPARE(window->isVisible(), !trayAvailable);
    QVERIFY(window->isMinimized());
    // The menu entries swap in both cases, tray or no tray.
    QVERIFY(!window->hideItem->isVisible());
    QVERIFY(window->showItem->isVisible());
}

void TestLifecycle::minimisedWindowGoesToTheTray_data() {
    hideToTray_data();
}

void TestLifecycle::minimisedWindowGoesToTheTray() {
    QFETCH(bool, trayAvailable);
    services->tray.available = trayAvailable;
    // This bypasses the handler of 按钮6. The program notices the state by its own check, some time
    // later, hence the waiting comparisons.
    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());
    QTRY_COMPARE(window->isVisible(), !trayAvailable);
    // Minimised by other means: the menu still offers "隐藏".
    QVERIFY(window->hideItem->isVisible());
    QVERIFY(!window->showItem->isVisible());
}

void TestLifecycle::neverHidesBehindAnOpenDialog_data() {
    QTest::addColumn<bool>("fileDialog");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("box, minimised by the window manager") << false << false;
    QTest::newRow("open-file dialog, minimised by the window manager") << true << false;
    QTest::newRow("box, 按钮6 clicked all the same") << false << true;
}

// A window manager that minimises a box takes the main window with it: in the tray behind the box
// the window would wait on a dialog nobody can see.
void TestLifecycle::neverHidesBehindAnOpenDialog() {
    QFETCH(bool, fileDialog);
    QFETCH(bool, byButton);
    // The starting values are the failing ones: if the callback never runs, the checks at the end
    // fail.
    bool minimisedMeanwhile = true, visibleMeanwhile = false;
    int broughtToFront = 0;
    const auto hideWhileOpen = [&] {
        if (byButton) {
            window->按钮6->click();
        } else {
            window->showMinimized();
            // On a timeout this returns from the lambda only. The values above then keep their
            // failing state, so the test still fails.
            QTRY_VERIFY(services->dialogs.broughtToFront > 0);
        }
        // Waiting twice the settling time gives a delayed hide the chance to happen before the
        // state is read.
        QTest::qWait(app::Lifecycle::settleMs * 2);
        // The state is copied while the dialog is still open; reading it after the click would
        // miss a window that was hidden and shown again.
        minimisedMeanwhile = window->isMinimized();
        visibleMeanwhile = window->isVisible();
        broughtToFront = services->dialogs.broughtToFront;
    };
    if (fileDialog) {
        services->dialogs.whileFileDialogOpen = hideWhileOpen;
        window->按钮2->click();
    } else {
        services->dialogs.whileOpen = [&](const ShownBox &) { hideWhileOpen(); };
        window->按钮5->click();
    }
    QVERIFY(!minimisedMeanwhile);
    QVERIFY(visibleMeanwhile);
    QVERIFY(broughtToFront > 0);
    QVERIFY(window->hideItem->isVisible());
    QVERIFY(!window->showItem->isVisible());
}

void TestLifecycle::exitAnsweredNoChangesNothing_data() {
    QTest::addColumn<bool>("inTray");
    QTest::addColumn<bool>("fromTrayMenu");
    QTest::newRow("shown, X") << false << false;
    QTest::newRow("in the tray, 退出") << true << true;
    QTest::newRow("shown, 退出") << false << true;
}

void TestLifecycle::exitAnsweredNoChangesNothing() {
    QFETCH(bool, inTray);
    QFETCH(bool, fromTrayMenu);
    // Hiding comes before the snapshot, so "unchanged" means still in the tray for this row.
    if (inTray)
        window->按钮6->click();
    // Both timers get a running interval, so that stopping either would show as 10 against 0.
    window->时钟2->setInterval(10);
    window->时钟3->setInterval(10);
    const Snapshot before = snapshot();

    services->dialogs.answers = {MessageBoxAnswer::No};
    if (fromTrayMenu)
        window->exitItem->trigger();
    else
        window->按钮5->click();

    QCOMPARE(services->dialogs.shown.size(), 1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(services->dialogs.shown.at(0), (ShownBox{QStringLiteral("    是否真的要退出？"),
                                                      YesNoQuestion, QStringLiteral("提示：")}));
    // Pending deletions are carried out first; otherwise a wrongly requested one would still be
    // waiting and the next check would pass.
    runDeferredDeletes();
    QVERIFY(!windowDestroyed());
    QVERIFY(snapshot() == before);
}

void TestLifecycle::exitAnsweredYes_data() {
    QTest::addColumn<bool>("fromTrayMenu");
    QTest::newRow("X") << false;
    QTest::newRow("退出") << true;
}

void TestLifecycle::exitAnsweredYes() {
    QFETCH(bool, fromTrayMenu);
    window->时钟2->setInterval(10); // an armed schedule
    window->时钟3->setInterval(10); // a chime
    services->dialogs.answers = {MessageBoxAnswer::Yes};
    Snapshot duringFarewell{};
    // The callback runs for the question as well, so the title picks out the farewell box.
    services->dialogs.whileOpen = [&](const ShownBox &box) {
        if (box.title == QStringLiteral("感谢："))
            duringFarewell = snapshot();
    };

    if (fromTrayMenu)
        window->exitItem->trigger();
    else
        window->按钮5->click();

    QCOMPARE(services->dialogs.shown.size(), 2);
    const ShownBox farewell = services->dialogs.shown.at(1);
    QCOMPARE(farewell, (ShownBox{QStringLiteral("感谢使用本程序，欢迎下次继续使用！"), Information,
                                 QStringLiteral("感谢：")}));
    // The trigger cannot fire while the farewell box is up; the chime goes on to the end.
    QCOMPARE(duringFarewell.clock, 0);
    QCOMPARE(duringFarewell.trigger, 0);
    QCOMPARE(duringFarewell.chime, 10);
    QVERIFY(!duringFarewell.trayInstalled);
    // The first two entries come from start-up. The tray icon is removed once after the Yes,
    // before the farewell, and again when the window's destruction is completed.
    QCOMPARE(services->log.mid(2),
             QStringList({"box 提示：", "tray remove", "box 感谢：", "tray remove"}));
    runDeferredDeletes();
    QVERIFY(windowDestroyed());
}

void TestLifecycle::closeRequestDestroysWithoutQuestion() {
    window->时钟2->setInterval(10);
    Snapshot duringFarewell{};
    // No title is tested here, because the farewell is the only box expected; the comparisons
    // below confirm that.
    services->dialogs.whileOpen = [&](const ShownBox &) { duringFarewell = snapshot(); };

    window->close(); // as the window manager asks
    QTRY_COMPARE(services->dialogs.shown.size(), 1);
    QCOMPARE(services->dialogs.shown.at(0).title, QStringLiteral("感谢："));
    // Without the question the timers stop only after the farewell box.
    QCOMPARE(duringFarewell.clock, 10);
    QCOMPARE(duringFarewell.trigger, 10);
    runDeferredDeletes();
    QVERIFY(windowDestroyed());
    QCOMPARE(services->log.last(), QStringLiteral("tray remove"));
    QVERIFY(!services->tray.installed);
}

void TestLifecycle::trayExitDoesNothingWhileABoxIsUp() {
    // No is prepared, so the window must survive. The trigger inside the box may neither open a
    // second question nor start the exit.
    services->dialogs.answers = {MessageBoxAnswer::No};
    services->dialogs.whileOpen = [&](const ShownBox &) { window->exitItem->trigger(); };
    window->按钮5->click();
    QCOMPARE(services->dialogs.shown.size(), 1);
    runDeferredDeletes();
    QVERIFY(!windowDestroyed());
}

void TestLifecycle::noHandlerRunsAgainWhileItsDialogIsUp_data() {
    QTest::addColumn<bool>("armedFirst");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("again");
    // The log entries expected from the first press on, which must name one dialog only.
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("按钮1 arming") << false << "按钮1"
                                  << "按钮1" << QStringList({"box 提示："});
    // The setup arms the schedule first, so the press under test is the one that asks about
    // cancelling.
    QTest::newRow("按钮1 cancelling") << true << "按钮1"
                                      << "按钮1" << QStringList({"box 提示："});
    QTest::newRow("按钮5") << false << "按钮5"
                           << "按钮5" << QStringList({"box 提示："});
    QTest::newRow("选择框1 without a ringtone, then 选择框2")
        << false << "选择框1"
        << "选择框2" << QStringList({"box 提示："});
    QTest::newRow("按钮2") << false << "按钮2"
                           << "按钮2" << QStringList({"open-file dialog"});
    QTest::newRow("按钮5, then 按钮2") << false << "按钮5"
                                       << "按钮2" << QStringList({"box 提示："});
}

// A press that reaches a control while a dialog is up (the accessibility bus presses buttons
// that the dialog blocks for the mouse) must not stack a second dialog over the first.
void TestLifecycle::noHandlerRunsAgainWhileItsDialogIsUp() {
    QFETCH(bool, armedFirst);
    QFETCH(QString, first);
    QFETCH(QString, again);
    QFETCH(QStringList, dialogs);
    if (armedFirst) {
        // Arming shows a box of its own. The log position is therefore taken afterwards, and the
        // callbacks are set later still.
        window->按钮1->click();
        QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    }
    const qsizetype before = services->log.size();
    int pressesMeanwhile = 0;
    const auto pressAgain = [&] {
        // Only the first dialog triggers another press, so stacked dialogs could not recurse
        // without end. The counter still rises with each dialog, and the comparison with 1 below
        // shows that exactly one came up.
        if (pressesMeanwhile++ == 0)
            window->findChild<QAbstractButton *>(again)->click();
    };
    services->dialogs.whileOpen = [&](const ShownBox &) { pressAgain(); };
    services->dialogs.whileFileDialogOpen = pressAgain;
    window->findChild<QAbstractButton *>(first)->click();
    QCOMPARE(pressesMeanwhile, 1);
    QCOMPARE(services->log.mid(before), dialogs);
    // click() toggles a check box before its handler hears of it, so a refused press must also
    // leave the box unchecked.
    QVERIFY(!window->选择框2->isChecked());
    // Armed once by its own first press, or left armed by a cancel answered No.
    const bool armed = armedFirst || first == QStringLiteral("按钮1");
    QCOMPARE(window->按钮1->text(), armed ? QStringLiteral("取消") : QStringLiteral("启动"));
}

void TestLifecycle::repeatedDestroyHasNoFurtherEffect() {
    // The second call arrives from inside the farewell box of the first, before the window is
    // gone. It must not show another farewell.
    services->dialogs.whileOpen = [&](const ShownBox &) { program->lifecycle()->destroyWindow(); };
    program->lifecycle()->destroyWindow();
    QCOMPARE(services->dialogs.shown.size(), 1);
    runDeferredDeletes();
    QVERIFY(windowDestroyed());
}

void TestLifecycle::endAtOnceShowsNoBox() {
    window->时钟2->setInterval(10);
    // The timers are stopped and the tray icon removed by the time the call returns, with no event
    // loop in between. The window can still be read.
    program->lifecycle()->endAtOnce();
    QVERIFY(services->dialogs.shown.isEmpty());
    QCOMPARE(window->时钟1->interval(), 0);
    QCOMPARE(window->时钟2->interval(), 0);
    QVERIFY(!services->tray.installed);
}

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
