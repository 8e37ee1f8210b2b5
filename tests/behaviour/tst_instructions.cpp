// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The instructions window: its definition, opening, closing, and the main window going on.

#include "app/instructions.h"
#include "drawn_caption.h"
#include "platform/heartbeat.h"
#include "program_fixture.h"
#include "ui/caption_group_box.h"
#include "ui/instructions_window.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Clicks 按钮7 on the main window to bring up the instructions window, then inspects its controls,
// its closing and what the main window still does meanwhile. The slots share the fixture's window
// and services, and reach the opened window through open(). Closing hides the window at once but
// destroys it only later, so the tests either wait for the destruction or count visible windows
// with openWindows(). The control table and its check are paired by row name, which is also the
// object name looked up.
class TestInstructions : public ProgramFixture {
    Q_OBJECT

public:
    TestInstructions()
        : ProgramFixture(Started) {}

private slots:
    void controls_data();
    void controls();
    void windowSettings();
    void pictureFitsWithoutDistortion();
    void closesByEitherButtonAndOpensAgain_data();
    void closesByEitherButtonAndOpensAgain();
    void neverTwoWindows();
    void mainWindowGoesOnWhileItIsOpen();
    void rightPressOnItsIconDoesNothing();

private:
    // The handler runs inside click(), so the child can be looked up at once; the result is null
    // if none was made. A closed window that still awaits deletion is a child too and may be the
    // one returned.
    ui::InstructionsWindow *open() {
        window->按钮7->click();
        return window->findChild<ui::InstructionsWindow *>();
    }
    // Only visible windows count, because a closed one stays a child of the main window until its
    // deletion is carried out.
    int openWindows() const {
        int count = 0;
        for (auto *w : window->findChildren<ui::InstructionsWindow *>())
            count += w->isVisible() ? 1 : 0;
        return count;
    }
};

void TestInstructions::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("boldPixels");
    QTest::addColumn<QColor>("colour");
    const QString w = QStringLiteral("说明窗口");
    const QString g = QStringLiteral("分组框1");
    // The default-constructed colour is invalid, and controls() takes that as "no colour to
    // check".
    const QColor white(255, 255, 255), red(255, 0, 0), blue(0, 0, 255), none;
    // The row name must equal the control's object name, since controls() searches by it.
    auto row = [](const char *name, const char *kind, const QString &parent, QRect rect,
                  const char *caption, int bold, QColor colour) {
        QTest::newRow(name) << QString::fromUtf8(kind) << parent << rect
                            << QString::fromUtf8(caption) << bold << colour;
    };
    // clang-format off
    row("图片框1", "ui::PictureBox", w, {0, 0, 20, 20}, "", 0, none);
    row("标签9", "QLabel", w, {20, 0, 332, 20}, "说明：", 16, blue);
    row("按钮2", "QPushButton", w, {354, 0, 20, 20}, "X", 0, none);
    row("分组框1", "ui::CaptionGroupBox", w, {3, 20, 368, 196}, "说明：", 0, red);
    // Rectangles are relative to the parent named in the row: this one, at (13, 18) in a group at
    // (3, 20), lies at (16, 38) in the window.
    row("图片框2", "ui::PictureBox", g, {13, 18, 104, 104}, "", 0, none);
    row("透明标签1", "ui::TransparentLabel", g, {133, 12, 224, 24}, "一) 本程序功能介绍：", 0, white);
    row("透明标签2", "ui::TransparentLabel", g, {149, 36, 208, 24}, "1) 定时(关机、重启、注销）等功能", 0, white);
    row("透明标签3", "ui::TransparentLabel", g, {149, 60, 200, 24}, "2) 整点报时、半点报时、定时闹钟", 0, white);
    row("透明标签4", "ui::TransparentLabel", g, {149, 84, 208, 24}, "3) 闹钟铃声可以随便换，为MP3格式", 0, white);
    row("透明标签5", "ui::TransparentLabel", g, {149, 116, 216, 16}, "4) 可立即执行关机、重启、注销等功能", 0, white);
    row("透明标签6", "ui::TransparentLabel", g, {21, 140, 328, 24}, "", 0, white);
    row("透明标签7", "ui::TransparentLabel", g, {37, 164, 184, 24}, "by：Dozaze  ", 0, red);
    row("按钮1", "QPushButton", g, {245, 164, 96, 24}, "确  定", 16, none);
    // clang-format on
}

void TestInstructions::controls() {
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(int, boldPixels);
    QFETCH(QColor, colour);

    ui::InstructionsWindow *instructions = open();
    QVERIFY(instructions);
    auto *control = instructions->findChild<QWidget *>(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(control);
    // The class name from the meta-object is the exact class with its namespace, so a plain base
    // class in place of the ui:: one fails here.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), rect);
    QVERIFY(control->isVisible());
    QVERIFY(control->isEnabled());
    // The test on kind keeps picture boxes out of the text check even where the cast to a label
    // succeeds.
    if (auto *label = qobject_cast<QLabel *>(control); label && kind != "ui::PictureBox")
        QCOMPARE(label->text(), caption);
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), caption);
    if (auto *group = qobject_cast<ui::CaptionGroupBox *>(control)) {
        QCOMPARE(group->title(), caption);
        QCOMPARE(group->captionColour(), colour);
        // The helper returns an empty string when the painted caption is as wanted, otherwise the
        // message to fail with. It looks at the drawing itself, which the stored colour alone
        // would not prove.
        const QString drawn = captionInkNotRed(*group);
        QVERIFY2(drawn.isEmpty(), qPrintable(drawn));
    } else if (colour.isValid()) {
        QCOMPARE(control->palette().color(QPalette::WindowText), colour);
    }
    // Rows with 0 leave the font unchecked.
    if (boldPixels > 0) {
        QCOMPARE(control->font().pixelSize(), boldPixels);
        QVERIFY(control->font().bold());
    }
    if (kind == QLatin1String("ui::TransparentLabel"))
        QVERIFY(!control->autoFillBackground());
}

void TestInstructions::windowSettings() {
    ui::InstructionsWindow *instructions = open();
    QCOMPARE(instructions->size(), QSize(376, 221));
    QCOMPARE(instructions->pos(), QPoint(50, 50));
    QVERIFY(instructions->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(instructions->windowTitle().isEmpty());
    QCOMPARE(instructions->parentWidget(), window); // owned by the main window
    QVERIFY(!instructions->isModal());
    // The expected 13 equals the number of rows in controls_data(), so a control added to the
    // window needs a row there and a new count here.
    QCOMPARE(instructions->findChildren<QWidget *>().size() -
                 instructions->findChildren<QWidget *>(QStringLiteral("qt_")).size(),
             13);
    // White text needs a dark ground.
    QVERIFY(instructions->palette().color(QPalette::Window).lightness() < 80);
}

void TestInstructions::pictureFitsWithoutDistortion() {
    QImage picture(QStringLiteral(":/ui/instructions.jpg"));
    QCOMPARE(picture.size(), QSize(670, 502));
    ui::InstructionsWindow *instructions = open();
    const QPixmap shown = instructions->图片框2->pixmap();
    QCOMPARE(shown.width(), 104);
    // Integer division gives the height: 502 * 104 = 52208, and 52208 / 670 = 77. The 104 pixel
    // square is filled in width and 27 rows stay free.
    QCOMPARE(shown.height(), 502 * 104 / 670);
}

void TestInstructions::closesByEitherButtonAndOpensAgain_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("X") << QStringLiteral("按钮2");
    QTest::newRow("确  定") << QStringLiteral("按钮1");
}

void TestInstructions::closesByEitherButtonAndOpensAgain() {
    QFETCH(QString, button);
    // QPointer turns null when the window is destroyed, which a plain pointer could not show.
    QPointer<ui::InstructionsWindow> first = open();
    QVERIFY(first->isVisible());
    first->findChild<QPushButton *>(button)->click();
    QVERIFY(!first->isVisible());
    QTRY_VERIFY(!first); // destroyed
    // Closing asks no question and shows no farewell.
    QVERIFY(services->dialogs.shown.isEmpty());
    ui::InstructionsWindow *again = open();
    QVERIFY(again && again->isVisible());
    QCOMPARE(again->透明标签5->text(), QStringLiteral("4) 可立即执行关机、重启、注销等功能"));
    QVERIFY(window->isVisible());
}

void TestInstructions::neverTwoWindows() {
    ui::InstructionsWindow *first = open();
    QCOMPARE(open(), first);
    QCOMPARE(openWindows(), 1);
    // Closed and at once opened again, before the closed one is gone: still one.
    first->按钮2->click();
    // No event loop runs between the two clicks, so the closed window has not been deleted yet.
    // The count is used rather than open(), which could return the closed one.
    window->按钮7->click();
    QCOMPARE(openWindows(), 1);
}

void TestInstructions::mainWindowGoesOnWhileItIsOpen() {
    // The schedule is armed by hand, with the time text and a running 时钟2, instead of through 按钮1
    // and its message box.
    window->编辑框7->setText(QStringLiteral("22时30分00秒"));
    window->时钟2->setInterval(10);
    ui::InstructionsWindow *instructions = open();
    services->clock.now = QDateTime(QDate(2026, 12, 20), QTime(22, 30, 0));
    services->heartbeat.beats(5);
    // The clock stands still on the set time, so each of the five beats adds one request of value
    // 1.
    QCOMPARE(services->power.requests, QList<int>(5, 1));
    // The immediate button adds the sixth request, with the instructions still open.
    window->按钮8->click();
    QCOMPARE(services->power.requests.size(), 6);
    // It stays as it is when the main window goes to the tray.
    window->按钮6->click();
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(instructions->isVisible());
}

void TestInstructions::rightPressOnItsIconDoesNothing() {
    ui::InstructionsWindow *instructions = open();
    // The spy notes a menu on its way up, even one that has closed again before the check.
    QSignalSpy shown(window->trayMenu, &QMenu::aboutToShow);
    QTest::mousePress(instructions->图片框1, Qt::RightButton);
    QCOMPARE(shown.size(), 0);
    QVERIFY(services->dialogs.shown.isEmpty());
}

// QTEST_MAIN supplies main() with an application object. The moc file is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestInstructions)
#include "tst_instructions.moc"
