// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon's mouse actions, the tray menu's popup and the visibility of its items.

#include "app/tray_menu.h"
#include "platform/tray_icon.h"
#include "program_fixture.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using platform::MessageBoxAnswer;

// Checks that the main window, the tray icon and the tray menu keep in step, with a fake tray in
// place of the notification area. The tests put the window away by button, menu item or plain
// minimising, then send icon codes or trigger items, and look at whether the window is visible,
// whether it is minimised and which of the hide and show items is offered. The offer follows the
// button and the menu items, not the window's real state, so the two may differ after a restore
// from the icon. The dialog tests act from callbacks that run while a box or file dialog is open.
class TestTrayMenu : public ProgramFixture {
    Q_OBJECT

public:
    TestTrayMenu()
        : ProgramFixture(Exposed) {}

private slots:
    void trayCodes_data();
    void trayCodes();
    void rightPressOnTheTitleIconOpensTheSameMenu();
    void menuEndsWithASeparatorWhileNoAlarmRings();
    void hideAndShowItems();
    void restoreAfterHideStillOffersShow();
    void hideAfterAMinimiseByOtherMeans();
    void exitFromTheTrayAnsweredNoStaysInTheTray();
    void hiddenItemsDoNothing_data();
    void hiddenItemsDoNothing();
    void trayDoesNothingWhileADialogIsUp_data();
    void trayDoesNothingWhileADialogIsUp();
    void restoreBringsTheWindowBackWithItsDialog_data();
    void restoreBringsTheWindowBackWithItsDialog();
    void windowComesBackWhenTheTrayGoesAway();

private:
    // Names which of the two items the menu offers. An action's isVisible() tells whether the menu
    // would list it, not whether the menu is open. Both or neither shown gives "mixed", which
    // matches no expected value, so a half-done switch fails the test.
    QString offer() const {
        if (window->hideItem->isVisible() && !window->showItem->isVisible())
            return QStringLiteral("offer-hide");
        if (!window->hideItem->isVisible() && window->showItem->isVisible())
            return QStringLiteral("offer-show");
        return QStringLiteral("mixed");
    }
    // The window may still be visible when the click returns, so this turns the event loop until
    // it is hidden.
    void hideByButton() {
        window->按钮6->click();
        QTRY_VERIFY(!window->isVisible());
    }
};

void TestTrayMenu::trayCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("restores");
    QTest::addColumn<bool>("opensMenu");
    QTest::addColumn<bool>("hostDrawsMenu");
    QTest::newRow("2 restore") << 2 << true << false << false;
    QTest::newRow("3 menu") << 3 << false << true << false;
    // A StatusNotifierItem host draws the exported menu itself: no popup window of ours.
    QTest::newRow("3 from a host that draws the menu") << 3 << false << false << true;
    // Who draws the menu matters to the menu code alone; a restore works the same with either
    // host.
    QTest::newRow("2 restore, host draws the menu") << 2 << true << false << true;
    QTest::newRow("0") << 0 << false << false << false;
    QTest::newRow("1") << 1 << false << false << false;
    QTest::newRow("4 double click") << 4 << false << false << false;
    QTest::newRow("5 middle click") << 5 << false << false << false;
}

// Starts with the window in the tray, sends one code and checks that nothing but the row's effect
// follows. Codes other than 2 and 3 must leave the window hidden and the menu closed.
void TestTrayMenu::trayCodes() {
    QFETCH(int, code);
    QFETCH(bool, restores);
    QFETCH(bool, opensMenu);
    QFETCH(bool, hostDrawsMenu);
    services->tray.drawsMenu = hostDrawsMenu;
    hideByButton();
    // Counts the popups by the signal a menu sends just before it opens, so a popup is noticed
    // even if it closes again.
    QSignalSpy shown(window->trayMenu, &QMenu::aboutToShow);
    services->tray.click(code);
    QCOMPARE(window->isVisible(), restores);
    // Putting the window away also minimises it, so a restore has to undo both: visible and not
    // minimised, or still hidden and still minimised.
    QCOMPARE(window->isMinimized(), !restores);
    QCOMPARE(shown.size(), opensMenu ? 1 : 0);
    QCOMPARE(offer(), QStringLiteral("offer-show")); // the items are left as they are
    // A host that opened the menu itself is not followed by a second popup.
    if (opensMenu) {
        // Nothing closes the menu between the two clicks, so the second must not open it again and
        // the count stays at 1.
        services->tray.click(code);
        QCOMPARE(shown.size(), 1);
    }
}

void TestTrayMenu::rightPressOnTheTitleIconOpensTheSameMenu() {
    QSignalSpy shown(window->trayMenu, &QMenu::aboutToShow);
    // The left button comes first as a control: it must not open the menu.
    QTest::mousePress(window->图片框1, Qt::LeftButton);
    QCOMPARE(shown.size(), 0);
    QTest::mousePress(window->图片框1, Qt::RightButton);
    QCOMPARE(shown.size(), 1);
    QVERIFY(window->trayMenu->isVisible());
    QVERIFY(window->hideItem->isVisible());
    QVERIFY(!window->showItem->isVisible());
}

void TestTrayMenu::menuEndsWithASeparatorWhileNoAlarmRings() {
    QStringList visible;
    // actions() lists hidden items too, so they are filtered out here. With the show and the stop
    // items hidden, four entries remain, the last a separator.
    for (QAction *action : window->trayMenu->actions())
        if (action->isVisible())
            visible.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    QCOMPARE(visible, QStringList({"隐藏", "—", "退出", "—"}));
}

void TestTrayMenu::hideAndShowItems() {
    window->hideItem->trigger();
    // The hide is waited for, while the show further down must be complete as soon as its trigger
    // returns.
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(window->isMinimized());
    QCOMPARE(offer(), QStringLiteral("offer-show"));
    window->showItem->trigger();
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    QCOMPARE(offer(), QStringLiteral("offer-hide"));
}

// A restore from the icon brings the window back but leaves the menu items alone, so the show item
// is offered for a window already on screen. Triggering it must keep the window up and switch the
// offer.
void TestTrayMenu::restoreAfterHideStillOffersShow() {
    hideByButton();
    services->tray.click(platform::TrayIcon::Restore);
    QVERIFY(window->isVisible());
    QCOMPARE(offer(), QStringLiteral("offer-show"));
    window->showItem->trigger();
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    QCOMPARE(offer(), QStringLiteral("offer-hide"));
}

void TestTrayMenu::hideAfterAMinimiseByOtherMeans() {
    // Bypasses the program's own hide commands. The window still ends up hidden, but the offer
    // does not change, so the hide item can be triggered on a hidden window: it switches the offer
    // and leaves the window away.
    window->showMinimized();
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(offer(), QStringLiteral("offer-hide"));
    window->hideItem->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(window->isMinimized());
    QCOMPARE(offer(), QStringLiteral("offer-show"));
}

void TestTrayMenu::exitFromTheTrayAnsweredNoStaysInTheTray() {
    hideByButton();
    services->dialogs.answers = {MessageBoxAnswer::No};
    window->exitItem->trigger();
    QCOMPARE(services->dialogs.shown.size(), 1);
    QCOMPARE(services->dialogs.shown.at(0).text, QStringLiteral("    是否真的要退出？"));
    // The window still exists, so the No really stopped the exit; it also must not pull the window
    // out of the tray.
    QVERIFY(program->window());
    QVERIFY(!window->isVisible());
    QVERIFY(window->isMinimized());
    QVERIFY(services->tray.installed);
}

void TestTrayMenu::hiddenItemsDoNothing_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("关闭闹钟 with a shutdown armed") << "关闭闹钟";
    QTest::newRow("显示 after a minimise by other means") << "显示";
    QTest::newRow("隐藏 after 按钮6 and a restore") << "隐藏";
}

// The exported menu takes a click on any item from any client on the bus: one the menu does not
// show does nothing.
void TestTrayMenu::hiddenItemsDoNothing() {
    // Each row first reaches a state in which its item is hidden, then triggers the item directly,
    // as a click from outside the menu would. Window, offer and armed state must stay the same.
    QFETCH(QString, item);
    window->按钮1->click(); // armed: 关闭闹钟 would disarm it
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    bool visible = true;
    // The default case needs no more steps: what is armed is a shutdown, not an alarm, so the stop
    // item stays hidden.
    QAction *action = window->stopAlarmItem;
    if (item == QStringLiteral("显示")) {
        window->showMinimized();
        QTRY_VERIFY(!window->isVisible());
        action = window->showItem;
        visible = false;
    } else if (item == QStringLiteral("隐藏")) {
        hideByButton();
        services->tray.click(platform::TrayIcon::Restore);
        action = window->hideItem;
    }
    // Noted before the trigger because it differs by row: the hide item is offered in the first
    // two, the show item in the third.
    const QString offered = offer();
    QVERIFY(!action->isVisible());
    action->trigger();
    QCOMPARE(window->isVisible(), visible);
    QCOMPARE(offer(), offered);
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    // Still running at 10, so nothing was disarmed; a stop would have set it to 0.
    QCOMPARE(window->时钟2->interval(), 10);
}

void TestTrayMenu::trayDoesNothingWhileADialogIsUp_data() {
    QTest::addColumn<bool>("fileDialog");
    QTest::newRow("box") << false;
    QTest::newRow("open-file dialog") << true;
}

void TestTrayMenu::trayDoesNothingWhileADialogIsUp() {
    QFETCH(bool, fileDialog);
    QSignalSpy shown(window->trayMenu, &QMenu::aboutToShow);
    // Tries the icon's menu, the hide item and the exit item in one go, from inside the open
    // dialog.
    const auto clickEverything = [&] {
        services->tray.click(platform::TrayIcon::OpenMenu);
        window->hideItem->trigger();
        window->exitItem->trigger();
    };
    if (fileDialog) {
        services->dialogs.whileFileDialogOpen = clickEverything;
        window->按钮2->click();
        QVERIFY(services->dialogs.shown.isEmpty());
    } else {
        services->dialogs.whileOpen = [&](const ShownBox &) { clickEverything(); };
        hideByButton();
        window->exitItem->trigger();
        // The one box is the exit question itself; the exit item triggered inside it must not ask
        // a second time.
        QCOMPARE(services->dialogs.shown.size(), 1);
    }
    QCOMPARE(shown.size(), 0);
    // The window was put away for the box case alone, so it must still be visible under the file
    // dialog, where the hide item was tried, and still hidden under the box.
    QCOMPARE(window->isVisible(), fileDialog);
    QVERIFY(program->window());
}

void TestTrayMenu::restoreBringsTheWindowBackWithItsDialog_data() {
    QTest::addColumn<bool>("fileDialog");
    QTest::addColumn<bool>("byShowItem");
    QTest::newRow("box, restore") << false << false;
    QTest::newRow("box, 显示") << false << true;
    // The show item has no row with the file dialog: the window is then hidden behind the menu's
    // back, the show item is not on offer, and a hidden item does nothing.
    QTest::newRow("open-file dialog, restore") << true << false;
}

// Whatever put the window in the tray while a dialog is up, the tray brings both back: the window
// waits on the dialog, and without it nothing is left to click.
void TestTrayMenu::restoreBringsTheWindowBackWithItsDialog() {
    QFETCH(bool, fileDialog);
    QFETCH(bool, byShowItem);
    // Both start as the opposite of what is expected, so the test fails if the callback does not
    // run.
    bool visibleMeanwhile = false, minimisedMeanwhile = true;
    const auto restoreWhileOpen = [&] {
        // Hides and minimises the window directly, so the restore has both to undo whichever
        // dialog is open.
        window->hide();
        window->setWindowState(Qt::WindowMinimized);
        if (byShowItem)
            window->showItem->trigger();
        else
            services->tray.click(platform::TrayIcon::Restore);
        // Read while the dialog is still open; after it closes, the state would not show whether
        // the window came back in time.
        visibleMeanwhile = window->isVisible();
        minimisedMeanwhile = window->isMinimized();
    };
    if (fileDialog) {
        services->dialogs.whileFileDialogOpen = restoreWhileOpen;
        window->按钮2->click();
    } else {
        services->dialogs.whileOpen = [&](const ShownBox &) { restoreWhileOpen(); };
        hideByButton();
        window->exitItem->trigger();
    }
    QVERIFY(visibleMeanwhile);
    QVERIFY(!minimisedMeanwhile);
    // The dialog has to come forward together with the window, and once is enough.
    QCOMPARE(services->dialogs.broughtToFront, 1);
}

// The fake tray emits its signal inside setAvailable(), so the window can be checked right after
// each call. Losing the tray while hidden brings the window back minimised; losing it again while
// the window is shown changes nothing.
void TestTrayMenu::windowComesBackWhenTheTrayGoesAway() {
    hideByButton();
    services->tray.setAvailable(true); // another host came: it stays in the tray
    QVERIFY(!window->isVisible());
    services->tray.setAvailable(false); // at once, with no beat
    QVERIFY(window->isVisible());
    QVERIFY(window->isMinimized()); // on the taskbar, not stranded
    services->tray.setAvailable(true);
    services->tray.setAvailable(false); // shown already: nothing to bring back
    QVERIFY(window->isVisible());
}

QTEST_MAIN(TestTrayMenu)
#include "tst_tray_menu.moc"
