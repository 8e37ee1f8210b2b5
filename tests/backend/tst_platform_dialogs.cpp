// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box and open-file dialog: Chinese buttons whatever the locale, the kinds, and
// the timers running on while a box is up.

#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/heartbeat.h"
#include "platform/qt/chinese_file_dialog.h"
#include "platform/qt/chinese_locale.h"
#include "platform/qt/dialog_title_bar.h"
#include "platform/qt/platform_services.h"
#include "platform/qt/settings_nowhere.h"
#include "platform/qt/widget_dialogs.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

using platform::MessageBoxAnswer;

// Checks real dialogs from inside. A dialog call blocks until its dialog closes, so a test first
// queues a zero-delay timer whose handler runs in the dialog's modal loop, looks at the dialog and
// closes it. What the handler sees goes into locals captured by reference, compared once the call
// has returned. A handler has to close its dialog, or the call goes on waiting. The services are
// built once before the first test and shared, so a test that changes them, as by setting an owner
// window, puts that back. The memory tests read /proc/self to learn what is mapped or resident.
class TestPlatformDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The process set-up of main().
        platform::keepSettingsNowhere();
        platform::useChineseLocale();
        // The translator is a member, not a local, because Qt looks texts up in it whenever a
        // later test opens a dialog.
        platform::installChineseQtTexts(qtTexts);
        services = std::make_unique<platform::PlatformServices>(*qApp);
    }
    // Lets the services go while the application they were built with still exists.
    void cleanupTestCase() { services.reset(); }

    void messageBoxes_data();
    void messageBoxes();
    void timersTickWhileABoxIsUp();
    void openDialogsComeToTheFrontUnminimised_data();
    void openDialogsComeToTheFrontUnminimised();
    void aDialogMappedAgainStaysOpen_data();
    void aDialogMappedAgainStaysOpen();
    void openFileDialogSpeaksChineseAndCancels();
    void openFileDialogWritesItsColumnsTheChineseWay();
    void theFileTypesOutliveTheFileList();
    void theClosedFileDialogHandsItsMemoryBack();
    void theClosedDialogLeavesNoFaceOfItsOwn_data();
    void theClosedDialogLeavesNoFaceOfItsOwn();
    void freedMemoryIncludesFontFilePages();
    void freedMemoryIncludesFilePagesTouchedSinceTheNote();
    void dialogsBelongToTheShownOwner_data();
    void dialogsBelongToTheShownOwner();
    void ownTitleBarWhereTheWindowSystemDrawsNone_data();
    void ownTitleBarWhereTheWindowSystemDrawsNone();

private:
    // Runs `inspect` on the box as soon as it is up, then presses the button with `press` text.
    template <typename Inspect> void whenBoxUp(const QString &press, Inspect inspect) {
        // The timer cannot fire before an event loop runs, and the next one to run is that of the
        // box the caller is about to open. The lambda copies `press` and `inspect` because this
        // method has returned by then; references held inside `inspect` stay good, as the caller
        // is still blocked in its messageBox call.
        QTimer::singleShot(0, this, [=] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            inspect(box);
            // `press` must equal a button's text exactly: with no match nothing is clicked, the
            // box stays up and the caller keeps waiting.
            for (QAbstractButton *button : box->buttons())
                if (button->text() == press)
                    button->click();
        });
    }

    QTranslator qtTexts;
    std::unique_ptr<platform::PlatformServices> services;
};

// The two question rows expect the same box and differ in the button pressed, so together they tie
// each button to its answer. Icon and answer travel as plain ints and are cast back to nothing:
// the test compares them as ints too.
void TestPlatformDialogs::messageBoxes_data() {
    QTest::addColumn<platform::MessageBoxKind>("kind");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");
    QTest::newRow("question, Yes")
        << platform::MessageBoxKind::YesNoQuestion << QStringList({"是", "否"})
        << QStringLiteral("是") << int(QMessageBox::NoIcon) << int(MessageBoxAnswer::Yes);
    QTest::newRow("question, No") << platform::MessageBoxKind::YesNoQuestion
                                  << QStringList({"是", "否"}) << QStringLiteral("否")
                                  << int(QMessageBox::NoIcon) << int(MessageBoxAnswer::No);
    QTest::newRow("information") << platform::MessageBoxKind::Information << QStringList({"确定"})
                                 << QStringLiteral("确定") << int(QMessageBox::Information)
                                 << int(MessageBoxAnswer::Ok);
}

void TestPlatformDialogs::messageBoxes() {
    QFETCH(platform::MessageBoxKind, kind);
    QFETCH(QStringList, buttons);
    QFETCH(QString, press);
    QFETCH(int, icon);
    QFETCH(int, answer);

    QString shownText, shownTitle;
    QStringList shownButtons;
    // -1 is no icon value, whereas NoIcon is 0; starting at 0 would let the question rows pass
    // without the box having been looked at.
    int shownIcon = -1;
    bool openMeanwhile = false;
    whenBoxUp(press, [&](QMessageBox *box) {
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownIcon = box->icon();
        for (QAbstractButton *button : box->buttons())
            shownButtons.append(button->text());
        // Asked from inside the modal loop, the one moment when the answer must be true; the last
        // check of the test asks again after the box has closed.
        openMeanwhile = services->services().dialogs.isMessageBoxOpen();
    });
    // The text goes in with CRLF line ends and must be shown with bare LF. The blank line between
    // the two has to survive: "\r\n\r\n" becomes "\n\n", not a single break.
    const auto result = services->services().dialogs.messageBox(
        QStringLiteral("第一行\r\n\r\n第三行"), kind, QStringLiteral("提示："));
    QCOMPARE(int(result), answer);
    QCOMPARE(shownText, QStringLiteral("第一行\n\n第三行"));
    QCOMPARE(shownTitle, QStringLiteral("提示："));
    QCOMPARE(shownIcon, icon);
    // Both lists are sorted so that the check is about which buttons there are, not the order the
    // box keeps them in.
    shownButtons.sort();
    buttons.sort();
    QCOMPARE(shownButtons, buttons);
    QVERIFY(openMeanwhile);
    QVERIFY(!services->services().dialogs.isMessageBoxOpen());
}

// Shows that the box's modal loop still delivers timer events: a 10 ms timer made before the box
// has to tick at least five times while it is up.
void TestPlatformDialogs::timersTickWhileABoxIsUp() {
    QObject owner;
    auto *timer = services->services().heartbeat.createTimer(QStringLiteral("t"), &owner);
    QSignalSpy ticks(timer, &platform::TimerControl::tick);
    timer->setInterval(10);
    qsizetype ticksWhileUp = 0;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        // Ticks from before this point are left out of the count, so those that follow certainly
        // came with the box open.
        const qsizetype before = ticks.size();
        // The wait runs events itself, nested in the box's loop, which is what lets the ticks
        // arrive while this handler has not returned.
        QTRY_VERIFY(ticks.size() >= before + 5);
        ticksWhileUp = ticks.size() - before;
        // An information box has a single button, so the first push button found is the one that
        // closes it.
        QApplication::activeModalWidget()->findChild<QPushButton *>()->click();
    });
    services->services().dialogs.messageBox(
        QStringLiteral("x"), platform::MessageBoxKind::Information, QStringLiteral("提示："));
    QVERIFY(ticksWhileUp >= 5);
}

void TestPlatformDialogs::openDialogsComeToTheFrontUnminimised_data() {
    QTest::addColumn<bool>("fileDialog");
    QTest::newRow("box") << false;
    QTest::newRow("open-file dialog") << true;
}

void TestPlatformDialogs::openDialogsComeToTheFrontUnminimised() {
    QFETCH(bool, fileDialog);
    platform::Dialogs &dialogs = services->services().dialogs;
    // Each flag starts at the opposite of what is checked below, so a handler that never got to
    // its readings fails the test.
    bool openMeanwhile = false, minimisedFirst = false, minimisedAfter = true, shownAfter = false;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        openMeanwhile = dialogs.isDialogOpen();
        dialog->setWindowState(Qt::WindowMinimized);
        // Read back before the dialogs are brought forward: without proof that the dialog really
        // was minimised, finding it unminimised afterwards would mean nothing.
        minimisedFirst = dialog->isMinimized();
        dialogs.bringOpenDialogsToFront();
        minimisedAfter = dialog->isMinimized();
        shownAfter = dialog->isVisible();
        // Both kinds are QDialogs, so one reject ends either modal loop; the answer itself is not
        // looked at here.
        dialog->reject();
    });
    if (fileDialog)
        dialogs.chooseFileToOpen();
    else
        dialogs.messageBox(QStringLiteral("x"), platform::MessageBoxKind::Information,
                           QStringLiteral("提示："));
    QVERIFY(openMeanwhile);
    QVERIFY(minimisedFirst);
    QVERIFY(!minimisedAfter);
    QVERIFY(shownAfter);
    QVERIFY(!dialogs.isDialogOpen());
}

void TestPlatformDialogs::aDialogMappedAgainStaysOpen_data() {
    QTest::addColumn<bool>("fileDialog");
    QTest::newRow("question") << false;
    QTest::newRow("open-file dialog") << true;
}

// Mapped again (its window gone and made anew), the dialog is still open, shown and waited on:
// the answer given after that is the one its caller gets.
void TestPlatformDialogs::aDialogMappedAgainStaysOpen() {
    QFETCH(bool, fileDialog);
    platform::Dialogs &dialogs = services->services().dialogs;
    // QPointers turn null if the dialog is deleted, so the later handler can test for that instead
    // of using a dead pointer.
    QPointer<QDialog> first, again;
    bool openMeanwhile = false;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        first = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(first);
        // The dialog has to be hidden by the time this returns, which the next check relies on.
        // Its reappearance can't be waited for here, since the modal loop that shows it again gets
        // control only after this handler ends.
        dialogs.mapLastDialogAgain();
        QVERIFY(!first->isVisible());
        // Shown again by its own modal loop, once this handler has returned.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(first && first->isVisible());
            again = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            openMeanwhile = dialogs.isDialogOpen();
            // The question is answered Yes because a box that is merely closed answers No, as the
            // title bar test shows; a Yes therefore can only be this later click, not the end of
            // the first showing. The file dialog is cancelled and must give an empty path.
            if (auto *box = qobject_cast<QMessageBox *>(again.data()))
                box->button(QMessageBox::Yes)->click();
            else if (again)
                again->reject();
        });
    });
    if (fileDialog) {
        QVERIFY(dialogs.chooseFileToOpen().isEmpty());
    } else {
        QCOMPARE(dialogs.messageBox(QStringLiteral("x"), platform::MessageBoxKind::YesNoQuestion,
                                    QStringLiteral("提示：")),
                 platform::MessageBoxAnswer::Yes);
    }
    QVERIFY(openMeanwhile);
    QCOMPARE(again, first);
    QVERIFY(!dialogs.isDialogOpen());
}

// Opens the file dialog, collects the texts of its buttons, then cancels; cancelling must come
// back to the caller as an empty path.
void TestPlatformDialogs::openFileDialogSpeaksChineseAndCancels() {
    QStringList buttonTexts;
    QString title = QStringLiteral("unset");
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // The search starts at the dialog's button box, which leaves out the push buttons
        // elsewhere in the dialog.
        for (QPushButton *button :
             dialog->findChild<QDialogButtonBox *>()->findChildren<QPushButton *>())
            buttonTexts.append(button->text());
        dialog->reject();
    });
    const QString chosen = services->services().dialogs.chooseFileToOpen();
    QVERIFY(chosen.isEmpty());
    // The open button may carry its keyboard mnemonic or not, so both spellings pass. On failure
    // the texts found are printed, joined by bars.
    QVERIFY2(buttonTexts.contains(QStringLiteral("打开(&O)")) ||
                 buttonTexts.contains(QStringLiteral("打开")),
             qPrintable(buttonTexts.join(QLatin1Char('|'))));
    QVERIFY2(buttonTexts.contains(QStringLiteral("取消")), qPrintable(buttonTexts.join('|')));
}

// The file list's gatherer thread asks the dialog's icon provider for file types until the list
// itself goes, which is among the last things a closing dialog does.
void TestPlatformDialogs::theFileTypesOutliveTheFileList() {
    // Stays empty if the list's destroyed signal never comes, which fails the comparison at the
    // end.
    QString typeWhenTheListWent;
    {
        // The inner block makes the dialog go before the check. No event loop is needed, since the
        // dialog is never shown.
        platform::ChineseFileDialog dialog;
        const QAbstractFileIconProvider *types = dialog.iconProvider();
        auto *files = dialog.findChild<QFileSystemModel *>();
        QVERIFY(types && files);
        // The signal is sent from within the list's destruction, and the handler calls the
        // provider through a raw pointer. That works only if the provider is destroyed after the
        // list, the order this test holds the dialog to.
        connect(files, &QObject::destroyed, this, [&typeWhenTheListWent, types] {
            // The temporary path is a directory, so a live provider with Chinese texts names it a
            // folder.
            typeWhenTheListWent = types->type(QFileInfo(QDir::tempPath()));
        });
    }
    QCOMPARE(typeWhenTheListWent, QStringLiteral("文件夹"));
}

void TestPlatformDialogs::theClosedFileDialogHandsItsMemoryBack() {
    int returns = 0;
    // The function passed in returns another one, the same shape as noteMemoryBeforeTask: the
    // outer call notes the state, the inner one gives memory back. Only inner calls are counted.
    platform::WidgetDialogs dialogs([&returns] { return [&returns] { ++returns; }; });
    QTimer::singleShot(0, this, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QApplication::activeModalWidget()->close();
    });
    dialogs.chooseFileToOpen();
    QCOMPARE(returns, 0); // not before what the dialog left to the event loop has gone
    // Waiting runs the event loop, which lets the closed dialog's leftovers go first; the inner
    // function must then have been called once.
    QTRY_COMPARE(returns, 1);
}

namespace {

// The font files mapped into the process now.
QSet<QString> mappedFontFiles() {
    // A file usually has several mappings, one line each; the set folds them into one entry. If
    // the map can't be read the set is empty.
    QSet<QString> files;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    // Takes the last run of non-blank characters on a line if it ends in a font suffix. A line
    // ending in "/usr/share/fonts/a.ttc" gives that path; lines for libraries, the heap or the
    // stack give nothing. The line is trimmed first so that `$` meets the suffix.
    static const QRegularExpression fontFile(QStringLiteral("\\S+\\.(ttf|ttc|otf|otc)$"));
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch match = fontFile.match(QString::fromUtf8(line.trimmed()));
        if (match.hasMatch())
            files.insert(match.captured());
    }
    return files;
}

} // namespace

void TestPlatformDialogs::theClosedDialogLeavesNoFaceOfItsOwn_data() {
    QTest::addColumn<bool>("fileDialog");
    QTest::newRow("open-file dialog") << true;
    QTest::newRow("box") << false;
}

// Compares the font files mapped before, during and after a dialog. The dialog must add at least
// one, or there is nothing to check, and after closing none of the added ones may remain. This is
// done twice, so the second dialog has to load again what was dropped after the first.
void TestPlatformDialogs::theClosedDialogLeavesNoFaceOfItsOwn() {
    QFETCH(bool, fileDialog);
    // The dialog's texts in a face that nothing else in the process uses (the Chinese serif face
    // that the program's own font list ends in); a window that stays keeps its own font.
    const QString family = QStringLiteral("Noto Serif CJK SC");
    if (!QFontDatabase::hasFamily(family))
        QSKIP("no Noto Serif CJK SC");
    const QFont ownFont = QApplication::font();
    QLabel staying(QStringLiteral("定时关机 22时30分00秒 确定"));
    staying.setFont(ownFont);
    staying.resize(240, 30);
    // Drawing the label now also loads the faces it needs, so they count among the files mapped
    // before the dialog.
    const QImage stayingBefore = staying.grab().toImage();
    QFont dialogFont;
    dialogFont.setFamilies({family});
    dialogFont.setPixelSize(12);
    QApplication::setFont(dialogFont);
    // The baseline is subtracted from later readings: a file in it may stay or go, and just files
    // the dialog brought in and left behind count.
    const QSet<QString> before = mappedFontFiles();
    // With a serif face mapped beforehand, the dialog might add no new file, and its release could
    // not be seen.
    for (const QString &file : before)
        if (file.contains(QLatin1String("Serif")))
            QSKIP("a serif face is mapped already");

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile tone(QDir(folder.path()).filePath(QStringLiteral("铃声.mp3")));
    const bool made = tone.open(QIODevice::WriteOnly);
    QVERIFY(made);
    tone.close();
    // Opened twice: the second time it shows what the first showed (and the open-file dialog
    // hands the file chosen over).
    QStringList shown[2];
    QSet<QString> whileOpen;
    QString chosen[2];
    platform::Dialogs &dialogs = services->services().dialogs;
    for (int time = 0; time < 2; ++time) {
        // `time` is copied, the rest is captured by reference; those locals outlive the handler,
        // as the dialog call below blocks until it has closed the dialog.
        QTimer::singleShot(0, this, [&, time] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *files = qobject_cast<QFileDialog *>(dialog);
            QTreeView *list = nullptr;
            if (files) {
                files->setDirectory(folder.path());
                // "treeView" is the object name Qt's own, non-native file dialog gives its detail
                // list.
                list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
                QVERIFY(list);
                // The model reads the folder in a thread of its own, so the single file shows up
                // some time after the directory is set.
                QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
                shown[time].append(list->model()->index(0, 0, list->rootIndex()).data().toString());
            }
            QAbstractButton *firstButton = nullptr;
            // Gathers label and button texts in child order. The order is the same for two dialogs
            // built alike, which lets the rounds be compared as plain lists.
            for (QWidget *child : dialog->findChildren<QWidget *>()) {
                if (const auto *label = qobject_cast<const QLabel *>(child)) {
                    shown[time].append(label->text());
                } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
                    shown[time].append(button->text());
                    if (!firstButton && qobject_cast<QPushButton *>(button))
                        firstButton = button;
                }
            }
            // The first round is enough to show that the dialog needs a face of its own; the check
            // after the loop compares this set with the baseline.
            if (time == 0)
                whileOpen = mappedFontFiles();
            if (!files) {
                QVERIFY(firstButton);
                if (firstButton)
                    firstButton->click();
            } else if (time == 0 || !list) {
                dialog->reject();
            } else {
                list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex())); // a click
                dialog->accept();                                                     // 打开
            }
        });
        if (fileDialog)
            chosen[time] = dialogs.chooseFileToOpen();
        else
            dialogs.messageBox(QStringLiteral("定时关机：22时30分00秒"),
                               platform::MessageBoxKind::Information, QStringLiteral("提示："));
        // Once what the dialog left for the event loop has gone, its faces have gone too.
        QTRY_VERIFY((mappedFontFiles() - before).isEmpty());
    }
    // Put back ahead of the closing checks, because a failing check returns from the method at
    // once and later tests share the application.
    QApplication::setFont(ownFont);

    QVERIFY2(whileOpen != before, "the dialog needed no face of its own: nothing to check");
    // The same texts twice: letting the faces go after the first round must not change what the
    // second dialog shows.
    QCOMPARE(shown[1], shown[0]);
    if (fileDialog) {
        QVERIFY(chosen[0].isEmpty());
        QCOMPARE(chosen[1], tone.fileName());
        QVERIFY(shown[0].contains(QStringLiteral("铃声.mp3")));
    }
    // The window that stayed finds its fonts again, the same ones.
    QCOMPARE(staying.grab().toImage(), stayingBefore);
}

namespace {

// The resident kilobytes of the mapping that starts at `start`, from /proc/self/smaps.
qint64 residentKilobytes(const void *start) {
    // `start` must be the very address mmap returned, since a mapping is found by its first
    // address. The result is -1 if the file can't be opened or no mapping begins there, which
    // keeps "not found" apart from 0, "nothing resident".
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // A mapping's header line begins with its range in hexadecimal, so 0x7f12a000 is looked for as
    // "7f12a000-". The dash keeps a longer address with the same leading digits from matching.
    const QByteArray mapping = QByteArray::number(quintptr(start), 16) + '-';
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // The Rss line follows its mapping's header, so the first one met while inside belongs to
        // it: "Rss:     132 kB" gives 132.
        if (line.startsWith("Rss:") && inside)
            return line.mid(4).trimmed().split(' ').constFirst().toLongLong();
        // A header is told from a field line by a dash ahead of its first space. Each header sets
        // `inside` afresh, so the wanted mapping ends where the next begins.
        const qsizetype dash = line.indexOf('-');
        if (dash > 0 && dash < line.indexOf(' '))
            inside = line.startsWith(mapping);
    }
    return -1;
}

} // namespace

// Maps a font file, reads it through and checks that returning memory drops its pages even though
// they were in before the note was taken. Other file pages of that age stay, as the next test
// shows.
void TestPlatformDialogs::freedMemoryIncludesFontFilePages() {
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const int fd = open(QFile::encodeName(font).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        QSKIP("no DejaVu Sans to map");
    const auto size = size_t(lseek(fd, 0, SEEK_END));
    void *mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping keeps the file open by itself, so the descriptor can go at once.
    close(fd);
    QVERIFY(mapped != MAP_FAILED);
    const auto *bytes = static_cast<const unsigned char *>(mapped);
    // Summing one byte from every 4096 brings the pages in and leaves a value to compare after
    // they have been dropped and read again.
    unsigned sum = 0;
    for (size_t i = 0; i < size; i += 4096)
        sum += bytes[i]; // read as a font engine reads its face
    // Makes sure there is something to give back; without it the zero below could come from pages
    // that were never resident.
    QVERIFY(residentKilobytes(mapped) > 100);
    // The first call takes the note, the second returns memory straight away, with no task between
    // them.
    platform::noteMemoryBeforeTask()();
    QCOMPARE(residentKilobytes(mapped), 0);
    unsigned again = 0;
    for (size_t i = 0; i < size; i += 4096)
        again += bytes[i];
    QCOMPARE(again, sum); // the file's bytes come back as they were
    munmap(mapped, size);
}

void TestPlatformDialogs::freedMemoryIncludesFilePagesTouchedSinceTheNote() {
    // A file of 64 pages, mapped as the dynamic linker maps a library's code and read-only data:
    // private and read-only, and one page written before it was made read-only (a relocated one).
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    const size_t pages = 64;
    QTemporaryFile file;
    QVERIFY(file.open());
    // The first byte of each page is a letter that tells pages apart: page 0 has 'a', page 27 has
    // 'b', page 40 has 'o' as 40 % 26 is 14.
    QByteArray bytes(int(pages * page), '\0');
    for (size_t i = 0; i < pages; ++i)
        bytes[int(i * page)] = char('a' + i % 26);
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    // The data must have reached the file before it is mapped and read, since touching a page
    // wholly past a file's end raises SIGBUS.
    QVERIFY(file.flush());
    void *mapped =
        mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE, file.handle(), 0);
    QVERIFY(mapped != MAP_FAILED);
    // Volatile, so that the reads below whose result is thrown away still happen and bring their
    // pages in.
    auto *at = static_cast<volatile char *>(mapped);
    // On a private mapping this write makes a copy of page 40 in memory, while the file keeps its
    // 'o'. The page can't be fetched from the file again: dropping it would lose the 'W'.
    at[40 * page] = 'W';
    QCOMPARE(mprotect(mapped, pages * page, PROT_READ), 0);
    for (size_t i = 0; i < pages / 2; ++i)
        (void)at[i * page]; // in use before the note: stays
    // The system maps a faulted page's neighbours too: only the first half is resident now.
    const auto unmapPages = [&](size_t from, size_t to) {
        // For a private file mapping this drops the pages at once, and the next read takes them
        // from the file. `to` is exclusive.
        return madvise(const_cast<char *>(at) + from * page, (to - from) * page, MADV_DONTNEED);
    };
    // Empties pages 32 to 39 and 41 to 63, going round the written page 40, which would otherwise
    // fall back to the file's byte.
    QCOMPARE(unmapPages(pages / 2, 40), 0);
    QCOMPARE(unmapPages(41, pages), 0);
    // At this point pages 0 to 31 and page 40 are resident, and the note has to remember them.
    const std::function<void()> returnMemory = platform::noteMemoryBeforeTask();
    QVERIFY(returnMemory);
    for (size_t i = pages / 2; i < pages; ++i)
        (void)at[i * page]; // touched by the passing task: goes, but the written page stays
    // All 64 pages are in: 256 kB with 4096-byte pages.
    QCOMPARE(residentKilobytes(mapped), qint64(pages * page / 1024));
    returnMemory();
    // Left are the 32 pages in use before the note and the written one, 33 in all: 132 kB with
    // 4096-byte pages.
    QCOMPARE(residentKilobytes(mapped), qint64((pages / 2 + 1) * page / 1024));
    for (size_t i = 0; i < pages; ++i) {
        const char got = at[i * page]; // the file's bytes come back as they were
        QCOMPARE(got, i == 40 ? 'W' : char('a' + i % 26));
    }
    munmap(mapped, pages * page);
}

void TestPlatformDialogs::openFileDialogWritesItsColumnsTheChineseWay() {
    // Whatever the system's locale (the test environment's is C.UTF-8).
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    const bool made = dir.mkdir(QStringLiteral("子文件夹"));
    QVERIFY(made);
    QFile tone(dir.filePath(QStringLiteral("铃声.mp3")));
    const bool opened = tone.open(QIODevice::WriteOnly);
    QVERIFY(opened);
    tone.write(QByteArray(2048, 'x'));
    tone.close();
    // Expected texts are formatted with an explicit Chinese locale, so the check does not lean on
    // the process default that it is meant to test.
    const QLocale chinese(QLocale::Chinese, QLocale::China);

    QStringList headers;
    QMap<QString, QStringList> rows; // name: the row's four texts
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setDirectory(folder.path());
        auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(list);
        QAbstractItemModel *model = list->model();
        // The folder is read in the background; the two rows are the subfolder and the sound file.
        QTRY_COMPARE(model->rowCount(list->rootIndex()), 2);
        for (int column = 0; column < 4; ++column)
            headers.append(model->headerData(column, Qt::Horizontal).toString());
        for (int row = 0; row < 2; ++row) {
            QStringList texts;
            for (int column = 0; column < 4; ++column)
                texts.append(model->index(row, column, list->rootIndex()).data().toString());
            // Rows are stored under their name, so the checks don't depend on how the list is
            // sorted.
            rows.insert(texts.at(0), texts);
        }
        dialog->reject();
    });
    const QString chosen = services->services().dialogs.chooseFileToOpen();
    QVERIFY(chosen.isEmpty());

    QCOMPARE(headers, QStringList({"名称", "体积", "类型", "修改日期"}));
    // The time is read back from the disk, not taken from the clock, so that it is the very one
    // the list shows.
    const QDateTime modified = QFileInfo(tone.fileName()).lastModified();
    QCOMPARE(rows.value(QStringLiteral("铃声.mp3")).value(1), chinese.formattedDataSize(2048));
    QCOMPARE(rows.value(QStringLiteral("铃声.mp3")).value(3),
             chinese.toString(modified, QLocale::ShortFormat));
    QCOMPARE(rows.value(QStringLiteral("子文件夹")).value(2), QStringLiteral("文件夹"));
    // The file's type from the MIME database, in Chinese: no Latin letter but the suffix's.
    const QString type = rows.value(QStringLiteral("铃声.mp3")).value(2);
    // One Han character is enough to pass, as the exact wording is the database's own.
    QVERIFY2(!type.isEmpty() && type.contains(QRegularExpression(QStringLiteral("\\p{Han}"))),
             qPrintable(type));
}

void TestPlatformDialogs::dialogsBelongToTheShownOwner_data() {
    QTest::addColumn<bool>("fileDialog");
    QTest::addColumn<QString>("owner"); // shown, hidden (in the tray), minimised, gone
    // Both dialogs against four owner states, eight rows, with names such as "file dialog, owner
    // gone".
    for (const bool fileDialog : {false, true})
        for (const char *owner : {"shown", "hidden", "minimised", "gone"})
            QTest::addRow("%s, owner %s", fileDialog ? "file dialog" : "message box", owner)
                << fileDialog << QString::fromLatin1(owner);
}

void TestPlatformDialogs::dialogsBelongToTheShownOwner() {
    QFETCH(bool, fileDialog);
    QFETCH(QString, owner);
    auto window = std::make_unique<QWidget>();
    window->setGeometry(300, 200, 400, 254);
    platform::Dialogs &dialogs = services->services().dialogs;
    // Set while the window still exists. In the "gone" rows it is deleted right after, with no
    // further word to the dialogs, which must then open without a parent.
    dialogs.setOwnerWindow(window.get());
    // "hidden" has no branch: a widget never shown is hidden already.
    if (owner == QLatin1String("shown"))
        window->show();
    else if (owner == QLatin1String("minimised"))
        window->showMinimized();
    else if (owner == QLatin1String("gone"))
        window.reset();

    // A pointer no widget has, never followed. Most rows expect a null parent, and starting at
    // null would let them pass without a reading; `offCentre` starts far out for the same reason.
    QWidget *parent = reinterpret_cast<QWidget *>(1);
    Qt::WindowFlags flags;
    QPoint offCentre(1000, 1000);
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *dialog = QApplication::activeModalWidget();
        QTRY_VERIFY(dialog->isVisible());
        parent = dialog->parentWidget();
        flags = dialog->windowFlags();
        if (parent)
            offCentre = dialog->geometry().center() - parent->geometry().center();
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            box->buttons().constFirst()->click();
        else
            qobject_cast<QDialog *>(dialog)->reject();
    });
    if (fileDialog)
        dialogs.chooseFileToOpen();
    else
        dialogs.messageBox(QStringLiteral("x"), platform::MessageBoxKind::Information,
                           QStringLiteral("提示："));

    // A minimised owner counts like a hidden one: the dialog gets no parent, and stays on top
    // instead.
    const bool belongs = owner == QLatin1String("shown");
    QCOMPARE(parent, belongs ? window.get() : nullptr);
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Without a shown window to belong to, it must not open behind other windows.
    QCOMPARE(bool(flags & Qt::WindowStaysOnTopHint), !belongs);
    // The centre of a rectangle is a whole pixel, so odd and even sizes can differ by one; more
    // than that is off centre.
    if (belongs)
        QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    // The services outlive this test's window, so the owner is taken back before the window is
    // destroyed.
    dialogs.setOwnerWindow(nullptr);
}

void TestPlatformDialogs::ownTitleBarWhereTheWindowSystemDrawsNone_data() {
    QTest::addColumn<bool>("windowSystemDrawsThem");
    QTest::newRow("the window system draws title bars") << true;
    QTest::newRow("it draws none") << false;
}

// A box and the file dialog draw a title bar of their own only where the window system draws
// none; its close button closes the box as the window system's would, answering No.
void TestPlatformDialogs::ownTitleBarWhereTheWindowSystemDrawsNone() {
    // Uses dialogs of its own rather than the shared ones, in order to choose what the window
    // system is said to do.
    QFETCH(bool, windowSystemDrawsThem);
    int asked = 0;
    // The first argument, the memory hook, is left empty. The second stands for the question
    // whether the window system draws title bars, and counts how often it is asked.
    platform::WidgetDialogs dialogs({}, [&] {
        ++asked;
        return windowSystemDrawsThem;
    });

    // Starts at the wrong answer, and the margins at -1, so that the handler's readings are what
    // makes the checks pass.
    bool hasTitleBar = !windowSystemDrawsThem;
    Qt::WindowFlags flags;
    QMargins margins(-1, -1, -1, -1);
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *box = QApplication::activeModalWidget();
        QTRY_VERIFY(box->isVisible());
        auto *titleBar = box->findChild<platform::DialogTitleBar *>();
        hasTitleBar = titleBar;
        flags = box->windowFlags();
        margins = box->contentsMargins();
        if (titleBar) {
            // The bar spans the whole width and is 30 high, the same 30 that the box leaves free
            // as its top margin below.
            QCOMPARE(titleBar->geometry(), QRect(0, 0, box->width(), 30));
            // Clicks the close button where the bar itself places it; the other branch closes the
            // box as a window system would. Both ways must end in the same No.
            QTest::mouseClick(titleBar, Qt::LeftButton, {}, titleBar->closeButtonRect().center());
        } else {
            box->close();
        }
    });
    const auto answer = dialogs.messageBox(
        QStringLiteral("x"), platform::MessageBoxKind::YesNoQuestion, QStringLiteral("提示："));
    QCOMPARE(answer, MessageBoxAnswer::No);
    QCOMPARE(hasTitleBar, !windowSystemDrawsThem);
    QCOMPARE(bool(flags & Qt::FramelessWindowHint), !windowSystemDrawsThem);
    // Left, top, right, bottom: 30 for the title bar and 3 on the other sides, or no margins where
    // the window system draws the frame.
    QCOMPARE(margins, windowSystemDrawsThem ? QMargins() : QMargins(3, 30, 3, 3));

    // The file dialog too; the window system is asked once.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        hasTitleBar = dialog->findChild<platform::DialogTitleBar *>();
        dialog->reject();
    });
    dialogs.chooseFileToOpen();
    QCOMPARE(hasTitleBar, !windowSystemDrawsThem);
    // Two dialogs have been opened by now and the question was put once, so the first answer must
    // be kept for later dialogs.
    QCOMPARE(asked, 1);
}

// Makes the application object that qApp refers to, then runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestPlatformDialogs)
#include "tst_platform_dialogs.moc"
