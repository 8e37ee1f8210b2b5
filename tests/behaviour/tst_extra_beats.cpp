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

enum class Case {
    FirstClockText,      // the clock field at start, before the first whole second
    ArmInsideTheSecond,  // 启动 inside the second that it sets
    ChimeBoxInsideHour,  // 整点报时 ticked inside the full-hour second, 时钟3 already running
    RingtoneInsideChime, // 载入 of another ringtone inside the chime second
};

const QDate today(2026, 12, 20);

} // namespace

Q_DECLARE_METATYPE(Case)

class TestExtraBeats : public ProgramFixture {
    Q_OBJECT

public:
    TestExtraBeats()
        : ProgramFixture(Started) {}

private slots:
    void actsWithinTheSecond_data();
    void actsWithinTheSecond();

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
};

void TestExtraBeats::actsWithinTheSecond_data() {
    QTest::addColumn<Case>("scenario");
    QTest::newRow("the clock text at start") << Case::FirstClockText;
    QTest::newRow("启动 inside the set second") << Case::ArmInsideTheSecond;
    QTest::newRow("整点报时 ticked inside the full hour, 时钟3 running")
        << Case::ChimeBoxInsideHour;
    QTest::newRow("载入 inside the chime second") << Case::RingtoneInsideChime;
}

void TestExtraBeats::actsWithinTheSecond() {
    QFETCH(Case, scenario);
    const QString first = QStringLiteral("/tmp/第一 铃声.mp3");
    const QString second = QStringLiteral("/tmp/第二 铃声.mp3");

    switch (scenario) {
    case Case::FirstClockText:
        at(QTime(22, 29, 59, 400)); // started in the middle of a second
        QVERIFY(window->编辑框3->text().isEmpty());
        break;
    case Case::ArmInsideTheSecond:
        secondBegins(QTime(22, 30, 0));
        window->编辑框4->setText(QStringLiteral("22"));
        window->编辑框5->setText(QStringLiteral("30"));
        window->编辑框6->setText(QStringLiteral("0"));
        at(QTime(22, 30, 0, 400));
        click(window->按钮1);
        QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
        QVERIFY(services->power.requests.isEmpty());
        break;
    case Case::ChimeBoxInsideHour:
        loadRingtone(first);
        click(window->选择框2); // 半点报时: 时钟3 runs, but the full hour stays silent
        secondBegins(QTime(12, 0, 0));
        QVERIFY(services->sound.plays.isEmpty());
        at(QTime(12, 0, 0, 500));
        click(window->选择框1);
        QVERIFY(window->选择框1->isChecked());
        QVERIFY(services->sound.plays.isEmpty());
        break;
    case Case::RingtoneInsideChime:
        loadRingtone(first);
        click(window->选择框1);
        secondBegins(QTime(12, 0, 0));
        QCOMPARE(services->sound.plays.size(), 1);
        at(QTime(12, 0, 0, 600));
        loadRingtone(second);
        QCOMPARE(window->编辑框1->text(), second);
        QCOMPARE(services->sound.plays.size(), 1);
        break;
    }

    // The next turn of the event loop.
    QVERIFY(services->heartbeat.beatRequested());
    services->heartbeat.beatIfRequested();

    switch (scenario) {
    case Case::FirstClockText:
        QCOMPARE(window->编辑框3->text(), QStringLiteral("22时29分59秒"));
        break;
    case Case::ArmInsideTheSecond:
        QCOMPARE(services->power.requests, QList<int>({1}));
        break;
    case Case::ChimeBoxInsideHour:
        QCOMPARE(services->sound.plays, (QList<QPair<int, QString>>{{-1, first}}));
        break;
    case Case::RingtoneInsideChime:
        QCOMPARE(services->sound.plays.last(), (QPair<int, QString>(-1, second)));
        break;
    }
    // Nothing more is asked for until the next event.
    QVERIFY(!services->heartbeat.beatRequested());
}

QTEST_MAIN(TestExtraBeats)

#include "tst_extra_beats.moc"
