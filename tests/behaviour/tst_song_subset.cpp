// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own cut of the Song face: it holds every character that the two windows (armed
// or not) and the clock show, and draws the windows pixel for pixel as the installed face does.

#include "call_log.h"
#include "manual_heartbeat.h"
#include "schedule/arming.h"
#include "schedule/clock_texts.h"
#include "scripted_dialogs.h"
#include "ui/instructions_window.h"
#include "ui/main_window.h"
#include "ui/styling.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QStyleFactory>
#include <QTest>

namespace {

const QString subsetFamily = QStringLiteral("Doduvar Song");

struct Windows {
    Windows()
        : main(heartbeat, dialogs)
        , instructions(&main) {
        // The clock's characters too.
        const QDateTime sample(QDate(2026, 12, 20), QTime(22, 30, 59));
        main.编辑框3->setText(schedule::clockText(sample.time()));
        main.标签7->setText(schedule::dateTimeLine(sample));
    }
    QList<QImage> pictures() { return {main.grab().toImage(), instructions.grab().toImage()}; }

    CallLog log;
    ManualHeartbeat heartbeat;
    ScriptedDialogs dialogs{log};
    ui::MainWindow main;
    ui::InstructionsWindow instructions;
};

// Every text the widgets of `window` show, with the font each shows it in.
QList<QPair<QString, QFont>> shownTexts(QWidget &window) {
    QList<QPair<QString, QFont>> texts;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        for (const char *property : {"text", "title"}) {
            const QString text = widget->property(property).toString();
            if (!text.isEmpty())
                texts.append({text, widget->font()});
        }
    }
    return texts;
}

} // namespace

class TestSongSubset : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setFont(ui::controlFont());
    }
    void drawsTheWindowsAsTheInstalledFace();
    void holdsEveryCharacterTheWindowsShow();
};

void TestSongSubset::drawsTheWindowsAsTheInstalledFace() {
    QList<QImage> installed;
    {
        Windows windows;
        QVERIFY(QFontInfo(windows.main.编辑框3->font()).family() != subsetFamily);
        installed = windows.pictures();
    }
    ui::installSongSubset();
    QApplication::setFont(ui::controlFont());
    Windows windows;
    QCOMPARE(QFontInfo(windows.main.编辑框3->font()).family(), subsetFamily);
    QCOMPARE(QFontInfo(QApplication::font()).family(), subsetFamily);
    const QList<QImage> subset = windows.pictures();
    QCOMPARE(subset.size(), installed.size());
    for (qsizetype i = 0; i < subset.size(); ++i)
        QVERIFY2(subset.at(i) == installed.at(i), i == 0 ? "main window" : "instructions window");
}

void TestSongSubset::holdsEveryCharacterTheWindowsShow() {
    ui::installSongSubset();
    Windows windows;
    QList<QPair<QString, QFont>> texts =
        shownTexts(windows.main) + shownTexts(windows.instructions);
    // And those of the main window once armed ("取消", the set time).
    schedule::Arming arming(windows.main, windows.dialogs);
    windows.main.按钮1->click();
    QCOMPARE(windows.main.按钮1->text(), QStringLiteral("取消"));
    texts += shownTexts(windows.main);
    for (const auto &[text, shownFont] : qAsConst(texts)) {
        QFont font = shownFont;
        font.setFamilies({subsetFamily});
        const QRawFont raw = QRawFont::fromFont(font);
        QCOMPARE(raw.familyName(), subsetFamily);
        for (const QChar c : text) {
            if (c.isPrint() && !raw.supportsCharacter(c))
                QFAIL(qPrintable(QStringLiteral("no %1 in the cut, for \"%2\"").arg(c, text)));
        }
    }
}

QTEST_MAIN(TestSongSubset)
#include "tst_song_subset.moc"
