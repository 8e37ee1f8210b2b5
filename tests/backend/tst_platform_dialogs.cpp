// The real message box and open-file dialog: Chinese buttons whatever the locale, the flags, and
// the timers running on while a box is up.

#include "platform/dialogs.h"
#include "platform/heartbeat.h"
#include "platform/platform_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::MessageBoxAnswer;

class TestPlatformDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { services = std::make_unique<platform::PlatformServices>(); }
    void cleanupTestCase() { services.reset(); }

    void messageBoxes_data();
    void messageBoxes();
    void timersTickWhileABoxIsUp();
    void openFileDialogSpeaksChineseAndCancels();

private:
    // Runs `inspect` on the box as soon as it is up, then presses the button with `press` text.
    template <typename Inspect> void whenBoxUp(const QString &press, Inspect inspect) {
        QTimer::singleShot(0, this, [=] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            inspect(box);
            for (QAbstractButton *button : box->buttons())
                if (button->text() == press)
                    button->click();
        });
    }

    std::unique_ptr<platform::PlatformServices> services;
};

void TestPlatformDialogs::messageBoxes_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");
    QTest::newRow("question, Yes") << 4 << QStringList({"是", "否"}) << QStringLiteral("是")
                                   << int(QMessageBox::NoIcon) << int(MessageBoxAnswer::Yes);
    QTest::newRow("question, No") << 4 << QStringList({"是", "否"}) << QStringLiteral("否")
                                  << int(QMessageBox::NoIcon) << int(MessageBoxAnswer::No);
    QTest::newRow("information") << 0x40 << QStringList({"确定"}) << QStringLiteral("确定")
                                 << int(QMessageBox::Information) << int(MessageBoxAnswer::Ok);
}

void TestPlatformDialogs::messageBoxes() {
    QFETCH(int, flags);
    QFETCH(QStringList, buttons);
    QFETCH(QString, press);
    QFETCH(int, icon);
    QFETCH(int, answer);

    QString shownText, shownTitle;
    QStringList shownButtons;
    int shownIcon = -1;
    bool openMeanwhile = false;
    whenBoxUp(press, [&](QMessageBox *box) {
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownIcon = box->icon();
        for (QAbstractButton *button : box->buttons())
            shownButtons.append(button->text());
        openMeanwhile = services->services().dialogs.isMessageBoxOpen();
    });
    const auto result = services->services().dialogs.messageBox(
        QStringLiteral("第一行\r\n\r\n第三行"), static_cast<platform::MessageBoxFlags>(flags),
        QStringLiteral("提示："));
    QCOMPARE(int(result), answer);
    QCOMPARE(shownText, QStringLiteral("第一行\n\n第三行"));
    QCOMPARE(shownTitle, QStringLiteral("提示："));
    QCOMPARE(shownIcon, icon);
    shownButtons.sort();
    buttons.sort();
    QCOMPARE(shownButtons, buttons);
    QVERIFY(openMeanwhile);
    QVERIFY(!services->services().dialogs.isMessageBoxOpen());
}

void TestPlatformDialogs::timersTickWhileABoxIsUp() {
    QObject owner;
    auto *timer = services->services().heartbeat.createTimer(QStringLiteral("t"), &owner);
    QSignalSpy ticks(timer, &platform::TimerControl::tick);
    timer->setInterval(10);
    int ticksWhileUp = 0;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        const int before = ticks.size();
        QTRY_VERIFY(ticks.size() >= before + 5);
        ticksWhileUp = ticks.size() - before;
        QApplication::activeModalWidget()->findChild<QPushButton *>()->click();
    });
    services->services().dialogs.messageBox(QStringLiteral("x"), platform::Information,
                                            QStringLiteral("提示："));
    QVERIFY(ticksWhileUp >= 5);
}

void TestPlatformDialogs::openFileDialogSpeaksChineseAndCancels() {
    QStringList buttonTexts;
    QString title = QStringLiteral("unset");
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        for (QPushButton *button :
             dialog->findChild<QDialogButtonBox *>()->findChildren<QPushButton *>())
            buttonTexts.append(button->text());
        dialog->reject();
    });
    const QString chosen = services->services().dialogs.chooseFileToOpen();
    QVERIFY(chosen.isEmpty());
    QVERIFY2(buttonTexts.contains(QStringLiteral("打开(&O)")) ||
                 buttonTexts.contains(QStringLiteral("打开")),
             qPrintable(buttonTexts.join(QLatin1Char('|'))));
    QVERIFY2(buttonTexts.contains(QStringLiteral("取消")), qPrintable(buttonTexts.join('|')));
}

QTEST_MAIN(TestPlatformDialogs)
#include "tst_platform_dialogs.moc"
