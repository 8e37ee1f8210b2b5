// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop notifications beside the handlers: the warning before a scheduled power action, a
// set second passed over, and a power action or the alarm that could not happen.

#include "platform/heartbeat.h"
#include "program_fixture.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::MessageBoxAnswer;
using platform::Notifications;
using platform::Power;
using Uptime = platform::Clock::Uptime;

// Uptime is a column of setSecondPassedOver_data and is read back with QFETCH, both of which go
// through Qt's metatype system.
Q_DECLARE_METATYPE(Uptime)

namespace {

// The date on which every schedule here is armed; tests that need another day count from it with
// addDays.
const QDate day(2026, 12, 20);
// Indexed by mode - 1, so the order must stay that of the first five buttons in actionModes().
// Mode 6, the alarm, has no entry, and words must not be indexed with it.
const QStringList words{"关机", "重启", "注销", "休眠", "冬眠"};

} // namespace

// Drives the program through its window and a settable clock, then reads what the recording
// services collected. Time moves only when a test sets the clock, and the program notices only on
// a beat. The counts in each test and row start from nothing shown, so they depend on a fresh
// record each time.
class TestNotices : public ProgramFixture {
    Q_OBJECT

public:
    TestNotices()
        : ProgramFixture(Started) {}

private slots:
    void warningBeforeEachPowerMode_data();
    void warningBeforeEachPowerMode();
    void oneWarningForEachTimeTheSetSecondComes();
    void noWarningForTheAlarmOrAScheduleThatCannotFire_data();
    void noWarningForTheAlarmOrAScheduleThatCannotFire();
    void withdrawnWhenDisarmedOrAtExit_data();
    void withdrawnWhenDisarmedOrAtExit();
    void actionRestoresTheWindowAndAsksToCancel();
    void actionIgnoredWhileABoxIsUpOrWhenStale();
    void setSecondPassedOver_data();
    void setSecondPassedOver();
    void powerFailureIsTold();
    void alarmFailureIsToldButNotAChimes();

private:
    // Arms through 按钮1, in mode `mode` (1 to 6), with the clock at `now`.
    void arm(int mode, const QTime &setTime, const QTime &now) {
        // Modes count from 1 and the list from 0: mode 6 clicks the button at index 5.
        actionModes().at(mode - 1)->click();
        // The fields get plain numbers, so 22:30:00 is typed as 22, 30 and 0, while the notices
        // spell the same time 22时30分00秒.
        window->编辑框4->setText(QString::number(setTime.hour()));
        window->编辑框5->setText(QString::number(setTime.minute()));
        window->编辑框6->setText(QString::number(setTime.second()));
        // The beat comes before the click, so that the program has already seen `now` when it is
        // armed. Otherwise the step from the previous clock reading would fall within the armed
        // time.
        beatAt(QDateTime(day, now));
        window->按钮1->click();
        // A warning that is already due at `now` is up when arm returns;
        // withdrawnWhenDisarmedOrAtExit counts it straight away.
        services->heartbeat.beats(1);
    }
    // The clock is set first because the beat acts on the time it finds. Between two calls the
    // clock jumps, with no beat for the seconds in between.
    void beatAt(const QDateTime &now) {
        services->clock.now = now;
        services->heartbeat.beats(1);
    }
    // A beat at each second from `from` to `to`, both included.
    void runSeconds(const QTime &from, const QTime &to, const QDate &on = day) {
        // Equal times give one beat, and a `to` before `from` gives none. The date is fixed for
        // the whole run, so a run over midnight has to be split in two calls.
        for (int s = 0; s <= from.secsTo(to); ++s)
            beatAt(QDateTime(on, from.addSecs(s)));
    }
    // A history of what was shown, not what is still up: an entry stays after its notification is
    // closed.
    QList<RecordingNotifications::Shown> &shown() { return services->notifications.shown; }
};

void TestNotices::warningBeforeEachPowerMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QTime>("armedAt");
    QTest::addColumn<QTime>("shownAt");
    QTest::addColumn<QString>("left"); // in the body
    // Mode 6 is left out, since the alarm has no warning.
    for (int mode = 1; mode <= 5; ++mode) {
        const QByteArray word = words.at(mode - 1).toUtf8();
        // The lead is one minute: 22:30:00 less 60 seconds is 22:29:00. With the whole minute
        // left, the body names no remaining time.
        QTest::newRow(word + " armed early")
            << mode << QTime(22, 0, 0) << QTime(22, 29, 0) << QString();
        // Armed inside the lead, the warning comes at once and says what is left: from 22:29:25 to
        // 22:30:00 is 35 seconds.
        QTest::newRow(word + " armed late")
            << mode << QTime(22, 29, 25) << QTime(22, 29, 25) << QStringLiteral("（还剩 35 秒）");
    }
    // At 22:30:01 today's set second is gone, so the warning belongs to 22:29:00 of the next day.
    QTest::newRow("armed a day ahead, just past the set second")
        << 1 << QTime(22, 30, 1) << QTime(22, 29, 0) << QString();
    QTest::newRow("armed with one second left")
        << 1 << QTime(22, 29, 59) << QTime(22, 29, 59) << QStringLiteral("（还剩 1 秒）");
}

void TestNotices::warningBeforeEachPowerMode() {
    QFETCH(int, mode);
    QFETCH(QTime, armedAt);
    QFETCH(QTime, shownAt);
    QFETCH(QString, left);
    const QString &word = words.at(mode - 1);
    arm(mode, QTime(22, 30, 0), armedAt);
    // The set second of the next day, when armed just after it.
    const QDate warnedOn = armedAt > QTime(22, 30, 0) ? day.addDays(1) : day;
    // Goes on second by second up to midnight, 5399 beats from 22:30:01, so that the program sees
    // no jump of the clock on the way to the next day.
    if (warnedOn != day)
        runSeconds(armedAt, QTime(23, 59, 59));
    const QTime from = warnedOn != day ? QTime(0, 0, 0) : armedAt;
    // Skipped when armed late: the warning then came inside arm, and there is no quiet stretch
    // before it to check.
    if (from < shownAt) {
        runSeconds(from, shownAt.addSecs(-1), warnedOn);
        QVERIFY(shown().isEmpty());
    }
    // For the rows armed late this repeats the second of arming, so the count of one also shows
    // that the repeat adds nothing.
    beatAt(QDateTime(warnedOn, shownAt));
    QCOMPARE(shown().size(), 1);
    const Notifications::Notice notice = shown().at(0).notice;
    QCOMPARE(notice.summary, QStringLiteral("即将") + word);
    // For mode 1 armed at 22:29:25 this is "将在 22时30分00秒 关机（还剩 35 秒）。"; with an empty `left` the
    // full stop follows the word directly.
    QCOMPARE(notice.body,
             QStringLiteral("将在 22时30分00秒 ") + word + left + QStringLiteral("。"));
    QCOMPARE(notice.urgency, Notifications::Urgency::Critical);
    QCOMPARE(notice.action, QStringLiteral("取消定时"));

    // Never again within the lead; withdrawn at the set second, when the action is performed.
    if (shownAt < QTime(22, 29, 59))
        runSeconds(shownAt.addSecs(1), QTime(22, 29, 59), warnedOn);
    // Many beats fall within one second of the clock; a warning must not be repeated for each of
    // them.
    services->heartbeat.beats(50);
    QCOMPARE(shown().size(), 1);
    QVERIFY(services->notifications.closes.isEmpty());
    // The action goes first: the notification server's call waits until the beat is over.
    qsizetype requestsBeforeTheClose = -1;
    // Records how many power requests exist at the moment of the close. The starting -1 tells
    // "never closed" apart from "closed before any request".
    services->notifications.onClose = [this, &requestsBeforeTheClose](Notifications::Id) {
        requestsBeforeTheClose = services->power.requests.size();
    };
    beatAt(QDateTime(warnedOn, QTime(22, 30, 0)));
    // The close arrives only after the beat has returned, so the check has to let the event loop
    // run.
    QTRY_COMPARE(services->notifications.closes, QList<Notifications::Id>{shown().at(0).id});
    // The hook refers to a local variable and must not outlive this function.
    services->notifications.onClose = nullptr;
    QCOMPARE(requestsBeforeTheClose, 1);
    QVERIFY(!services->power.requests.isEmpty());
    // Performing the action does not disarm: the button still offers to cancel, and the schedule
    // stands for the next day.
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    runSeconds(QTime(22, 30, 1), QTime(22, 31, 0), warnedOn);
    QCOMPARE(shown().size(), 1);
}

// A warning belongs to one coming of the set second, not to one arming, so a single arm leads to
// three here. The jumps between the runs, such as from 22:30:05 to 22:00:00 the next day, pass
// over no 22:30:00, so no notice of a missed time joins the counts.
void TestNotices::oneWarningForEachTimeTheSetSecondComes() {
    arm(1, QTime(22, 30, 0), QTime(22, 0, 0));
    runSeconds(QTime(22, 28, 0), QTime(22, 30, 5));
    QCOMPARE(shown().size(), 1);
    // The next day's set second has a warning of its own.
    beatAt(QDateTime(day.addDays(1), QTime(22, 0, 0)));
    // Eleven beats inside the lead add a single warning.
    runSeconds(QTime(22, 29, 0), QTime(22, 29, 10), day.addDays(1));
    QCOMPARE(shown().size(), 2);
    // Dismissed by the user: not shown again for the same second.
    services->notifications.dismiss(shown().at(1).id);
    runSeconds(QTime(22, 29, 11), QTime(22, 29, 59), day.addDays(1));
    QCOMPARE(shown().size(), 2);
    // The clock set back before the lead: the set second comes once more, and so does a warning.
    runSeconds(QTime(22, 25, 0), QTime(22, 29, 0), day.addDays(1));
    QCOMPARE(shown().size(), 3);
}

void TestNotices::noWarningForTheAlarmOrAScheduleThatCannotFire_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("hour");
    QTest::newRow("the alarm") << 6 << QStringLiteral("22");
    // 24:30:00 can be typed and armed, but the clock goes from 23:59:59 to 00:00:00 and never
    // matches it.
    QTest::newRow("a set time the clock never shows") << 1 << QStringLiteral("24");
}

void TestNotices::noWarningForTheAlarmOrAScheduleThatCannotFire() {
    QFETCH(int, mode);
    QFETCH(QString, hour);
    // Tests that arm mode 6 fill in the ringtone before arming.
    window->编辑框1->setText(QStringLiteral("/music/ringtone.mp3"));
    actionModes().at(mode - 1)->click();
    // Typed by hand instead of through arm(), because a QTime cannot hold the hour 24.
    window->编辑框4->setText(hour);
    window->编辑框5->setText(QStringLiteral("30"));
    window->编辑框6->setText(QStringLiteral("00"));
    beatAt(QDateTime(day, QTime(22, 0, 0)));
    window->按钮1->click();
    // Makes sure the schedule is armed; without that, finding no warning would prove nothing.
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
    // Covers the whole lead, the set second and one second after it.
    runSeconds(QTime(22, 29, 0), QTime(22, 30, 1));
    QVERIFY(shown().isEmpty());
}

void TestNotices::withdrawnWhenDisarmedOrAtExit_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withdrawn");
    QTest::newRow("cancelled") << QStringLiteral("cancel yes") << true;
    // The schedule stays armed after No, so its warning has to stay up too.
    QTest::newRow("cancel answered No") << QStringLiteral("cancel no") << false;
    QTest::newRow("exit") << QStringLiteral("exit") << true;
    QTest::newRow("the window destroyed from outside") << QStringLiteral("destroyed") << true;
}

void TestNotices::withdrawnWhenDisarmedOrAtExit() {
    QFETCH(QString, how);
    QFETCH(bool, withdrawn);
    // Armed 30 seconds ahead, inside the lead, so there is a warning to withdraw from the start.
    arm(2, QTime(22, 30, 0), QTime(22, 29, 30));
    QCOMPARE(shown().size(), 1);
    const Notifications::Id id = shown().at(0).id;
    if (how.startsWith(QLatin1String("cancel"))) {
        services->dialogs.answers = {how == QLatin1String("cancel yes") ? MessageBoxAnswer::Yes
                                                                        : MessageBoxAnswer::No};
        window->按钮1->click();
        // Gives the program a beat to act on the answer. In the row answered No, the same beat
        // must not close anything.
        beatAt(QDateTime(day, QTime(22, 29, 31)));
    } else if (how == QLatin1String("exit")) {
        services->dialogs.answers = {MessageBoxAnswer::Yes};
        window->按钮5->click();
        // The window goes away only after the click has returned, so this waits for it. The
        // services outlive it and are read below.
        QTRY_VERIFY(!window);
    } else {
        // Destroys the program without the exit button or its question; the warning must be
        // withdrawn all the same.
        program.reset();
    }
    QCOMPARE(services->notifications.closes,
             withdrawn ? QList<Notifications::Id>{id} : QList<Notifications::Id>{});
    QCOMPARE(shown().size(), 1);
}

void TestNotices::actionRestoresTheWindowAndAsksToCancel() {
    arm(1, QTime(22, 30, 0), QTime(22, 29, 30));
    window->按钮6->click();
    QTRY_VERIFY(!window->isVisible());
    // Boxes shown up to here are left out of the comparison below.
    const qsizetype boxesBefore = services->dialogs.shown.size();
    bool visibleWhileAsked = false;
    // Runs while a box is open. The flag keeps a true from either box, as the window must be back
    // when the user is asked, not just afterwards.
    services->dialogs.whileOpen = [&](const ShownBox &) {
        visibleWhileAsked = visibleWhileAsked || window->isVisible();
    };
    // One answer for two boxes: the first asks, the second only reports the cancel.
    services->dialogs.answers = {MessageBoxAnswer::Yes};
    services->notifications.invoke(shown().at(0).id);

    QVERIFY(visibleWhileAsked);
    // The hide and show items have swapped along with the window, as if it had been restored by
    // hand.
    QVERIFY(window->hideItem->isVisible());
    QVERIFY(!window->showItem->isVisible());
    // The cancel of 按钮1, question first.
    const QList<ShownBox> boxes = services->dialogs.shown.mid(boxesBefore);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).text,
             QStringLiteral("您将取消在【22时30分00秒】进行【关机】操作！\r\n\r\n              "
                            "是否真的要取消？"));
    QCOMPARE(boxes.at(1).text, QStringLiteral("您已经取消了在【22时30分00秒】进行【关机】操作！"));
    QCOMPARE(window->按钮1->text(), QStringLiteral("启动"));
    // The close may wait for the next beat, so one is given; the list then holds this one id,
    // closed once.
    beatAt(QDateTime(day, QTime(22, 29, 31)));
    QCOMPARE(services->notifications.closes, QList<Notifications::Id>{shown().at(0).id});
}

void TestNotices::actionIgnoredWhileABoxIsUpOrWhenStale() {
    arm(1, QTime(22, 30, 0), QTime(22, 29, 30));
    const Notifications::Id id = shown().at(0).id;
    // While the cancel question is up, a second one must not open over it.
    int questionsWhileUp = 0;
    services->dialogs.whileOpen = [&](const ShownBox &box) {
        // Only the first question invokes the action. Should a second question open, it would
        // raise the count to 2 and fail the check below instead of nesting without end.
        if (box.kind == platform::MessageBoxKind::YesNoQuestion && questionsWhileUp++ == 0)
            services->notifications.invoke(id);
    };
    window->按钮1->click(); // answered No
    QCOMPARE(questionsWhileUp, 1);
    services->dialogs.whileOpen = nullptr;
    // Another notification's action, and this one's after the set second.
    const qsizetype boxes = services->dialogs.shown.size();
    // An id that no notification here was given.
    services->notifications.invoke(id + 100);
    // The set second withdraws the warning, so its action is stale from this beat on.
    beatAt(QDateTime(day, QTime(22, 30, 0)));
    services->notifications.invoke(id);
    QCOMPARE(services->dialogs.shown.size(), boxes);
    // Still armed: the question was answered No, and neither late action cancelled anything.
    QCOMPARE(window->按钮1->text(), QStringLiteral("取消"));
}

void TestNotices::setSecondPassedOver_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDateTime>("after");    // the wall clock at the next beat, from 22:29:50
    QTest::addColumn<Uptime>("uptimeAfter"); // from {1'000'000, 2'000'000}
    QTest::addColumn<QString>("summary");    // none expected when empty
    QTest::addColumn<QString>("body");
    const Uptime before{1'000'000, 2'000'000};
    // Time awake advances both counters, time asleep only the one since boot; their difference is
    // what reveals a sleep. later(1000, 2'409'000) gives 1'001'000 awake and 4'410'000 since boot.
    const auto later = [&](qint64 awakeMs, qint64 asleepMs) {
        return Uptime{before.awakeMs + awakeMs, before.sinceBootMs + awakeMs + asleepMs};
    };
    const QString missed = QStringLiteral("设定的时刻 22时30分00秒 ");
    // From 22:29:50 to 23:10:00 is 2410 seconds: 1 awake and 2409 asleep.
    QTest::newRow("slept through it")
        << 1 << QDateTime(day, QTime(23, 10, 0)) << later(1000, 2'409'000)
        << QStringLiteral("定时关机没有执行") << missed + QStringLiteral("在电脑休眠时已经过去。");
    // The set second came on three evenings during this gap, yet one notice is expected.
    QTest::newRow("slept for days")
        << 4 << QDateTime(day.addDays(3), QTime(8, 0, 0)) << later(1000, 3 * 86'400'000LL)
        << QStringLiteral("定时休眠没有执行") << missed + QStringLiteral("在电脑休眠时已经过去。");
    // The clock moves 1810 seconds while both counters move by one, so the clock was changed and
    // nothing slept.
    QTest::newRow("the clock set past it")
        << 2 << QDateTime(day, QTime(23, 0, 0)) << later(1000, 0)
        << QStringLiteral("定时重启没有执行")
        << missed + QStringLiteral("在电脑的时钟被调快时跳过了。");
    // Clock and counters agree on 15 seconds awake: the time really passed, but without a beat.
    QTest::newRow("the program held up")
        << 3 << QDateTime(day, QTime(22, 30, 5)) << later(15'000, 0)
        << QStringLiteral("定时注销没有执行") << missed + QStringLiteral("到来时程序没能运行。");
    QTest::newRow("a platform that cannot tell")
        << 5 << QDateTime(day, QTime(22, 31, 0)) << Uptime{} << QStringLiteral("定时冬眠没有执行")
        << missed + QStringLiteral("已经错过了。");
    // The alarm has its own wording, "没有响" in place of "没有执行".
    QTest::newRow("the alarm slept through")
        << 6 << QDateTime(day, QTime(23, 10, 0)) << later(1000, 2'409'000)
        << QStringLiteral("定时闹钟没有响") << missed + QStringLiteral("在电脑休眠时已经过去。");
    // Ten seconds pass, 1 awake and 9 asleep, and the beat lands exactly on 22:30:00. That counts
    // as on time, however long the gap.
    QTest::newRow("a jump onto the set second fires instead")
        << 1 << QDateTime(day, QTime(22, 30, 0)) << later(1000, 9000) << QString() << QString();
    QTest::newRow("a jump that stops short of it")
        << 1 << QDateTime(day, QTime(22, 29, 58)) << later(1000, 7000) << QString() << QString();
    // Going back leaves the set second ahead, so nothing was missed.
    QTest::newRow("the clock set back")
        << 1 << QDateTime(day, QTime(21, 0, 0)) << later(1000, 0) << QString() << QString();
}

void TestNotices::setSecondPassedOver() {
    QFETCH(int, mode);
    QFETCH(QDateTime, after);
    QFETCH(Uptime, uptimeAfter);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    window->编辑框1->setText(QStringLiteral("/music/ringtone.mp3"));
    arm(mode, QTime(22, 30, 0), QTime(22, 0, 0));
    // A negative awakeMs means that uptimes are not known. The starting values are then left unset
    // as well, so that neither beat has one to compare.
    if (uptimeAfter.awakeMs >= 0)
        services->clock.up = Uptime{1'000'000, 2'000'000};
    // The last beat before the gap, from which the jump is measured. It lies inside the lead, so a
    // power mode already has its warning by now.
    beatAt(QDateTime(day, QTime(22, 29, 50)));
    // Counted rather than assumed, because the alarm has no warning while the power modes have
    // one.
    const qsizetype warnings = shown().size();
    services->clock.up = uptimeAfter;
    beatAt(after);
    // More beats at the same second, then one in the next: a missed time must be told once, not on
    // every beat.
    services->heartbeat.beats(20);
    beatAt(after.addSecs(1));

    const QList<RecordingNotifications::Shown> told = shown().mid(warnings);
    if (summary.isEmpty()) {
        // A warning ahead of the action, which starts with 即将, would be no fault in these rows.
        QVERIFY(told.isEmpty() || told.at(0).notice.summary.startsWith(QStringLiteral("即将")));
        // Leaves before the checks on power and sound, since the row that lands on the set second
        // does perform its action.
        return;
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).notice.summary, summary);
    QCOMPARE(told.at(0).notice.body, body);
    QCOMPARE(told.at(0).notice.urgency, Notifications::Urgency::Critical);
    // Unlike the warning, it offers no 取消定时, as the moment has passed.
    QVERIFY(told.at(0).notice.action.isEmpty());
    // Never late: the action is not performed, and the alarm does not sound.
    QVERIFY(services->power.requests.isEmpty());
    QVERIFY(services->sound.plays.isEmpty());
}

void TestNotices::powerFailureIsTold() {
    // The failure is reported straight from the power service, with nothing armed, so the notice
    // does not depend on a schedule. Its body is the service's reason, unchanged.
    services->power.fail(Power::Code::PowerOff, QStringLiteral("系统不允许这样做（没有权限）。"));
    QCOMPARE(shown().size(), 1);
    QCOMPARE(shown().at(0).notice.summary, QStringLiteral("关机没有执行"));
    QCOMPARE(shown().at(0).notice.body, QStringLiteral("系统不允许这样做（没有权限）。"));
    QCOMPARE(shown().at(0).notice.urgency, Notifications::Urgency::Critical);
    // A later failure takes its place.
    services->power.fail(Power::Code::Suspend, QStringLiteral("系统没有回应。"));
    QCOMPARE(shown().size(), 2);
    // The new notice names the old one's id as the one it replaces, so two were shown but one is
    // open.
    QCOMPARE(shown().at(1).replacing, shown().at(0).id);
    QCOMPARE(shown().at(1).notice.summary, QStringLiteral("休眠没有执行"));
    QCOMPARE(services->notifications.open.size(), 1);
    // Nothing in the window changes.
    QCOMPARE(window->按钮1->text(), QStringLiteral("启动"));
    QVERIFY(services->dialogs.shown.isEmpty());
}

void TestNotices::alarmFailureIsToldButNotAChimes() {
    const QString reason = QStringLiteral("没有可用的声音输出。");
    window->编辑框1->setText(QStringLiteral("/music/ringtone.mp3"));
    // A chime's failure: the log only.
    services->sound.fail(reason);
    QVERIFY(shown().isEmpty());
    // The alarm's, as it is asked to play (before "关闭闹钟" shows) and while it rings.
    arm(6, QTime(22, 30, 0), QTime(22, 29, 59));
    // Only the clock is set, without beatAt: the handler below must be connected before the beat
    // that starts the alarm.
    services->clock.now = QDateTime(day, QTime(22, 30, 0));
    // Fails the sound within the same tick that starts the alarm. Qt calls slots in the order of
    // their connection, so this runs after those already connected to 时钟2. The single shot keeps
    // later beats from reporting further failures.
    connect(
        window->时钟2, &platform::TimerControl::tick, this, [&] { services->sound.fail(reason); },
        Qt::SingleShotConnection);
    services->heartbeat.beats(1);
    // Armed inside the lead, but the alarm has no warning, so this one is the failure.
    QCOMPARE(shown().size(), 1);
    QCOMPARE(shown().at(0).notice.summary, QStringLiteral("闹钟无法播放"));
    QCOMPARE(shown().at(0).notice.body, reason);
    beatAt(QDateTime(day, QTime(22, 30, 3)));
    services->sound.fail(reason);
    // A second failure during the same ringing is told again, in place of the first.
    QCOMPARE(shown().size(), 2);
    QCOMPARE(shown().at(1).replacing, shown().at(0).id);
    // Stopped: a chime again.
    window->按钮3->click();
    // The same failure with the same reason as before; only the stopped alarm makes the
    // difference, and no notice is added.
    services->sound.fail(reason);
    QCOMPARE(shown().size(), 2);
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it.
QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
