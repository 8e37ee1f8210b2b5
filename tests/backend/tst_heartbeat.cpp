// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared heartbeat of the timer controls: its rules with the manual beat source, and the real
// beat sources (the timerfd one, the QTimer one, and the second standing in for the first).

#include "manual_heartbeat.h"
#include "platform/linux/aligned_heartbeat.h"
#include "platform/qt/application_events.h"
#include "platform/qt/qtimer_heartbeat.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/timex.h>
#include <unistd.h>
#include <vector>

// The kernel's answer to a read of a timer descriptor that a clock set has cancelled (the
// expirations are gone, the read fails with ECANCELED and the timer stays disarmed). Setting the
// clock needs a right that a test seldom has, so the test can have the next read of one
// descriptor answered that way. Every other read is the C library's.
namespace {
std::atomic<int> cancelledReadOf{-1};
std::atomic<int> cancelledReads{0};
} // namespace

extern "C" ssize_t read(int fd, void *buffer, size_t count) {
    using Read = ssize_t (*)(int, void *, size_t);
    static const auto real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    int expected = fd;
    if (fd >= 0 && cancelledReadOf.compare_exchange_strong(expected, -1)) {
        real(fd, buffer, count);
        ++cancelledReads;
        errno = ECANCELED;
        return -1;
    }
    return real(fd, buffer, count);
}

namespace {

// The timer descriptors the process holds.
QSet<int> timerDescriptors() {
    QSet<int> found;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &name : fds.entryList(QDir::Files | QDir::System)) {
        char target[64] = {};
        const QByteArray path = fds.filePath(name).toLocal8Bit();
        if (readlink(path.constData(), target, sizeof target - 1) > 0 &&
            qstrcmp(target, "anon_inode:[timerfd]") == 0)
            found.insert(name.toInt());
    }
    return found;
}

// The flags the timer descriptor `fd` was last armed with, as the kernel shows them.
QString timerSettimeFlags(int fd) {
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    if (!info.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : info.readAll().split('\n')) {
        if (line.startsWith("settime flags:"))
            return QString::fromLatin1(line.mid(14).trimmed());
    }
    return QString();
}

using MakeHeartbeat = std::function<std::unique_ptr<platform::Heartbeat>()>;

// Runs `make` with every file descriptor of the process taken, so nothing new can be opened.
std::unique_ptr<platform::Heartbeat> withoutDescriptors(const MakeHeartbeat &make) {
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 256;
    setrlimit(RLIMIT_NOFILE, &tight);
    std::vector<int> taken{open("/dev/null", O_RDONLY)};
    for (int fd = dup(taken.front()); fd >= 0; fd = dup(taken.front()))
        taken.push_back(fd);
    auto heartbeat = make();
    for (int fd : taken)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
    return heartbeat;
}

std::int64_t wallClockNanos() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Sets the wall clock by +1 ns and back: to the kernel two clock sets, to everyone else no change.
// False without the right to set the clock.
bool setClockToItself() {
    for (const long nanos : {1L, -1L}) {
        timex step{};
        step.modes = ADJ_SETOFFSET | ADJ_NANO;
        step.time.tv_sec = nanos < 0 ? -1 : 0;
        step.time.tv_usec = nanos < 0 ? 1'000'000'000 + nanos : nanos; // nanoseconds with ADJ_NANO
        if (clock_adjtime(CLOCK_REALTIME, &step) < 0)
            return false;
    }
    return true;
}

enum class Trigger {
    TimerStarted,
    TimerRestarted,
    OtherTimerStopped,
    MouseRelease,
    KeyPress,
    KeyRelease,
    Wheel,
    MousePress,
    MouseMove,
};

void pull(Trigger trigger, platform::TimerControl &running, platform::TimerControl &other,
          QWidget &widget) {
    const QPointF at(5, 5);
    switch (trigger) {
    case Trigger::TimerStarted:
        other.setInterval(10);
        return;
    case Trigger::TimerRestarted:
        running.setInterval(10);
        return;
    case Trigger::OtherTimerStopped:
        other.setInterval(0);
        return;
    case Trigger::MouseRelease: {
        QMouseEvent event(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
        return;
    }
    case Trigger::MousePress: {
        QMouseEvent event(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
        return;
    }
    case Trigger::MouseMove: {
        QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
        return;
    }
    case Trigger::KeyPress:
    case Trigger::KeyRelease: {
        QKeyEvent event(trigger == Trigger::KeyPress ? QEvent::KeyPress : QEvent::KeyRelease,
                        Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(&widget, &event);
        return;
    }
    case Trigger::Wheel: {
        QWheelEvent event(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&widget, &event);
        return;
    }
    }
}

// The application's input events asking `heartbeat` for beats, wired as the program wires them.
struct InputBeats {
    explicit InputBeats(platform::Heartbeat &heartbeat) {
        QObject::connect(&events, &platform::ApplicationEvents::userInput, &heartbeat,
                         &platform::Heartbeat::requestBeat);
    }
    platform::ApplicationEvents events{*QCoreApplication::instance()};
};

} // namespace

Q_DECLARE_METATYPE(MakeHeartbeat)
Q_DECLARE_METATYPE(Trigger)

class TestHeartbeat : public QObject {
    Q_OBJECT

private slots:
    void timersTickInCreationOrderWhileRunning();
    void intervalsCountElapsedPeriods_data();
    void intervalsCountElapsedPeriods();
    void beatsOnlyWhileATimerRuns();
    void aHeldTimerKeepsItsIntervalButNoBeat();
    void aTickMayStopOrRemoveOtherTimers();
    void beatsAskedFor_data();
    void beatsAskedFor();
    void beatsAskedForTogetherMakeOne();

    void aStartGivesABeatWithinOneLoopTurn_data() { realHeartbeats(); }
    void aStartGivesABeatWithinOneLoopTurn();
    void beatsLandJustAfterWholeSeconds_data() { realHeartbeats(); }
    void beatsLandJustAfterWholeSeconds();
    void aClockSetGivesABeatAtOnce_data() { realHeartbeats(); }
    void aClockSetGivesABeatAtOnce();
    void aCancelledTimerBeatsAndBeatsOn();

private:
    static void realHeartbeats();
};

void TestHeartbeat::timersTickInCreationOrderWhileRunning() {
    ManualHeartbeat heartbeat;
    QObject owner;
    QStringList order;
    for (const char *name : {"时钟1", "时钟2", "时钟3"}) {
        auto *timer = heartbeat.createTimer(QString::fromUtf8(name), &owner);
        connect(timer, &platform::TimerControl::tick, &owner,
                [&order, timer] { order.append(timer->objectName()); });
    }
    const auto timers = owner.findChildren<platform::TimerControl *>();
    timers.at(2)->setInterval(10);
    timers.at(0)->setInterval(10);
    heartbeat.beats(1);
    QCOMPARE(order, QStringList({"时钟1", "时钟3"}));
    order.clear();
    timers.at(2)->setInterval(0);
    timers.at(1)->setInterval(10);
    heartbeat.beats(2);
    QCOMPARE(order, QStringList({"时钟1", "时钟2", "时钟1", "时钟2"}));
}

void TestHeartbeat::intervalsCountElapsedPeriods_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("beatSpacing"); // milliseconds between beats
    QTest::addColumn<int>("beatCount");
    QTest::addColumn<int>("ticks");
    QTest::newRow("10 ms, beats with no time between") << 10 << 0 << 100 << 100;
    QTest::newRow("1 ms: as fast as the beat") << 1 << 0 << 100 << 100;
    QTest::newRow("50 ms, beats with no time between") << 50 << 0 << 100 << 20;
    QTest::newRow("1000 ms, beats with no time between") << 1000 << 0 << 100 << 1;
    QTest::newRow("10 ms, a beat a second") << 10 << 1000 << 5 << 5;
    QTest::newRow("1000 ms, a beat a second") << 1000 << 1000 << 5 << 5;
    QTest::newRow("1000 ms, beats 996 ms apart") << 1000 << 996 << 5 << 5;
    QTest::newRow("1000 ms, a beat every half second") << 1000 << 500 << 6 << 3;
    QTest::newRow("50 ms, a beat every 20 ms") << 50 << 20 << 10 << 3;
    QTest::newRow("stopped") << 0 << 1000 << 5 << 0;
}

void TestHeartbeat::intervalsCountElapsedPeriods() {
    QFETCH(int, interval);
    QFETCH(int, beatSpacing);
    QFETCH(int, beatCount);
    QFETCH(int, ticks);
    ManualHeartbeat heartbeat;
    QObject owner;
    auto *timer = heartbeat.createTimer(QStringLiteral("t"), &owner);
    QSignalSpy spy(timer, &platform::TimerControl::tick);
    timer->setInterval(interval);
    for (int i = 0; i < beatCount; ++i)
        heartbeat.beatAfter(beatSpacing);
    QCOMPARE(spy.size(), ticks);
}

void TestHeartbeat::beatsOnlyWhileATimerRuns() {
    ManualHeartbeat heartbeat;
    auto owner = std::make_unique<QObject>();
    auto *a = heartbeat.createTimer(QStringLiteral("a"), owner.get());
    auto *b = heartbeat.createTimer(QStringLiteral("b"), owner.get());
    QVERIFY(!heartbeat.isBeating());
    a->setInterval(10);
    b->setInterval(10);
    a->setInterval(10); // a restart is no second start
    QCOMPARE(heartbeat.starts, 1);
    a->setInterval(0);
    QVERIFY(heartbeat.isBeating());
    b->setInterval(0);
    QVERIFY(!heartbeat.isBeating());
    QCOMPARE(heartbeat.stops, 1);
    b->setInterval(10);
    owner.reset(); // a running timer that goes away stops the beat
    QVERIFY(!heartbeat.isBeating());
}

void TestHeartbeat::aHeldTimerKeepsItsIntervalButNoBeat() {
    ManualHeartbeat heartbeat;
    QObject owner;
    auto *held = heartbeat.createTimer(QStringLiteral("held"), &owner);
    auto *other = heartbeat.createTimer(QStringLiteral("other"), &owner);
    QSignalSpy ticks(held, &platform::TimerControl::tick);
    held->setInterval(10);
    held->setHeld(true);
    QVERIFY(held->isRunning());
    QVERIFY(!heartbeat.isBeating());
    QCOMPARE(heartbeat.stops, 1);
    held->setInterval(10); // restarted while held: still no beat
    QVERIFY(!heartbeat.isBeating());
    QVERIFY(!heartbeat.beatRequested());
    other->setInterval(10); // another timer beats, the held one gets no tick
    heartbeat.beatAfter(1000);
    QCOMPARE(ticks.size(), 0);
    other->setInterval(0);
    held->setHeld(false); // let go: a tick at the next turn of the loop
    QVERIFY(heartbeat.isBeating());
    QVERIFY(heartbeat.beatRequested());
    heartbeat.beatIfRequested();
    QCOMPARE(ticks.size(), 1);
}

void TestHeartbeat::aTickMayStopOrRemoveOtherTimers() {
    ManualHeartbeat heartbeat;
    QObject owner;
    auto *first = heartbeat.createTimer(QStringLiteral("first"), &owner);
    auto *second = heartbeat.createTimer(QStringLiteral("second"), &owner);
    auto *third = heartbeat.createTimer(QStringLiteral("third"), &owner);
    QSignalSpy thirdTicks(third, &platform::TimerControl::tick);
    connect(first, &platform::TimerControl::tick, &owner,
            [&] { delete std::exchange(second, nullptr); });
    first->setInterval(10);
    second->setInterval(10);
    QSignalSpy firstTicks(first, &platform::TimerControl::tick);
    third->setInterval(10);
    heartbeat.beats(2);
    QCOMPARE(firstTicks.size(), 2);
    QVERIFY(thirdTicks.size() >= 1);
}

void TestHeartbeat::beatsAskedFor_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<bool>("timerRunning");
    QTest::addColumn<bool>("asked");
    QTest::newRow("a timer started") << Trigger::TimerStarted << false << true;
    QTest::newRow("a second timer started") << Trigger::TimerStarted << true << true;
    QTest::newRow("a running timer restarted") << Trigger::TimerRestarted << true << true;
    QTest::newRow("a timer stopped") << Trigger::OtherTimerStopped << true << false;
    QTest::newRow("mouse button released") << Trigger::MouseRelease << true << true;
    QTest::newRow("key pressed") << Trigger::KeyPress << true << true;
    QTest::newRow("key released") << Trigger::KeyRelease << true << true;
    QTest::newRow("wheel turned") << Trigger::Wheel << true << true;
    QTest::newRow("mouse button pressed") << Trigger::MousePress << true << false;
    QTest::newRow("mouse moved") << Trigger::MouseMove << true << false;
    QTest::newRow("mouse button released, no timer running")
        << Trigger::MouseRelease << false << false;
}

void TestHeartbeat::beatsAskedFor() {
    QFETCH(Trigger, trigger);
    QFETCH(bool, timerRunning);
    QFETCH(bool, asked);
    ManualHeartbeat heartbeat;
    const InputBeats inputBeats(heartbeat);
    QObject owner;
    auto *running = heartbeat.createTimer(QStringLiteral("running"), &owner);
    auto *other = heartbeat.createTimer(QStringLiteral("other"), &owner);
    if (timerRunning) {
        running->setInterval(10);
        if (trigger == Trigger::OtherTimerStopped)
            other->setInterval(10);
        heartbeat.beatIfRequested();
    }
    QSignalSpy ticks(running, &platform::TimerControl::tick);
    QSignalSpy otherTicks(other, &platform::TimerControl::tick);
    QWidget widget;
    pull(trigger, *running, *other, widget);
    QCOMPARE(heartbeat.beatRequested(), asked);
    heartbeat.beatIfRequested();
    QCOMPARE(ticks.size() + otherTicks.size() > 0, asked);
}

void TestHeartbeat::beatsAskedForTogetherMakeOne() {
    ManualHeartbeat heartbeat;
    const InputBeats inputBeats(heartbeat);
    QObject owner;
    auto *timer = heartbeat.createTimer(QStringLiteral("t"), &owner);
    QSignalSpy ticks(timer, &platform::TimerControl::tick);
    QWidget widget;
    timer->setInterval(10);
    pull(Trigger::MouseRelease, *timer, *timer, widget);
    pull(Trigger::KeyPress, *timer, *timer, widget);
    timer->setInterval(10);
    QCOMPARE(heartbeat.requestsScheduled, 1);
    heartbeat.beatIfRequested();
    heartbeat.beatIfRequested();
    QCOMPARE(ticks.size(), 1);
    // A beat of the second that comes first serves the one asked for.
    pull(Trigger::Wheel, *timer, *timer, widget);
    heartbeat.beats(1);
    QVERIFY(!heartbeat.beatRequested());
    heartbeat.beatIfRequested();
    QCOMPARE(ticks.size(), 2);
}

void TestHeartbeat::realHeartbeats() {
    QTest::addColumn<MakeHeartbeat>("make");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("followsClockSets");
    QTest::newRow("timerfd") << MakeHeartbeat(platform::createAlignedHeartbeat)
                             << QStringLiteral("platform::AlignedHeartbeat") << true;
    QTest::newRow("QTimer") << MakeHeartbeat(
                                   [] { return std::make_unique<platform::QTimerHeartbeat>(); })
                            << QStringLiteral("platform::QTimerHeartbeat") << false;
    QTest::newRow("no timerfd to be had: QTimer")
        << MakeHeartbeat([] { return withoutDescriptors(platform::createAlignedHeartbeat); })
        << QStringLiteral("platform::QTimerHeartbeat") << false;
    // A descriptor the kernel refuses to arm as a timer.
    QTest::newRow("timerfd that cannot be armed: QTimer") << MakeHeartbeat([] {
        return platform::AlignedHeartbeat::createOn(eventfd(0, EFD_CLOEXEC));
    }) << QStringLiteral("platform::AlignedHeartbeat") << false;
}

void TestHeartbeat::aStartGivesABeatWithinOneLoopTurn() {
    QFETCH(MakeHeartbeat, make);
    QFETCH(QString, kind);
    const std::unique_ptr<platform::Heartbeat> heartbeat = make();
    QCOMPARE(QString::fromLatin1(heartbeat->metaObject()->className()), kind);
    QObject owner;
    auto *timer = heartbeat->createTimer(QStringLiteral("t"), &owner);
    QSignalSpy ticks(timer, &platform::TimerControl::tick);
    timer->setInterval(10);
    QCOMPARE(ticks.size(), 0); // not inside setInterval(): its caller goes on first
    QCoreApplication::processEvents();
    QVERIFY(ticks.size() >= 1);
    const qsizetype started = ticks.size();
    timer->setInterval(10);
    QCoreApplication::processEvents();
    QVERIFY(ticks.size() > started);
}

void TestHeartbeat::beatsLandJustAfterWholeSeconds() {
    // How closely they follow the second is measured by bench/firing; here: a beat just after
    // every whole second, and not many more. (Anyone setting the clock meanwhile, even by a
    // nanosecond, gives the timerfd heartbeat one beat more.)
    constexpr std::int64_t second = 1'000'000'000;
    QFETCH(MakeHeartbeat, make);
    const std::unique_ptr<platform::Heartbeat> heartbeat = make();
    QObject owner;
    auto *timer = heartbeat->createTimer(QStringLiteral("t"), &owner);
    QList<std::int64_t> at;
    connect(timer, &platform::TimerControl::tick, &owner, [&at] { at.append(wallClockNanos()); });
    timer->setInterval(10);
    QCoreApplication::processEvents(); // the beat of the start
    at.clear();
    const std::int64_t from = wallClockNanos();
    QTest::qWait(3300);
    const std::int64_t to = wallClockNanos();
    for (std::int64_t boundary = from / second * second + second; boundary + second / 5 < to;
         boundary += second) {
        const bool beatJustAfter = std::any_of(at.cbegin(), at.cend(), [boundary](auto t) {
            return t >= boundary && t < boundary + second / 5;
        });
        QVERIFY2(beatJustAfter, "no beat just after a whole second");
    }
    QVERIFY2(at.size() <= 6, "more than a beat a second");
    timer->setInterval(0);
    const qsizetype stoppedAt = at.size();
    QTest::qWait(1100);
    QCOMPARE(at.size(), stoppedAt);
}

void TestHeartbeat::aClockSetGivesABeatAtOnce() {
    QFETCH(MakeHeartbeat, make);
    QFETCH(bool, followsClockSets);
    if (!followsClockSets)
        QSKIP("Qt's timers do not see the wall clock being set");
    const std::unique_ptr<platform::Heartbeat> heartbeat = make();
    QObject owner;
    auto *timer = heartbeat->createTimer(QStringLiteral("t"), &owner);
    QList<std::int64_t> at;
    connect(timer, &platform::TimerControl::tick, &owner, [&at] { at.append(wallClockNanos()); });
    timer->setInterval(10);
    QCoreApplication::processEvents();
    at.clear();
    QTRY_VERIFY_WITH_TIMEOUT(!at.isEmpty(), 2000); // just after a whole second
    QTest::qWait(300);
    const std::int64_t second = at.last() / 1'000'000'000;
    if (!setClockToItself())
        QSKIP("setting the clock needs CAP_SYS_TIME");
    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 2, 2000);
    QCOMPARE(at.at(1) / 1'000'000'000, second); // before the next second
}

// What a clock set does to the timerfd heartbeat, without the right to set the clock: the timer is
// armed to be cancelled by a clock set (absolute, TFD_TIMER_CANCEL_ON_SET, as the kernel shows
// it), and a wake whose read reports the cancel beats like any other and arms the next second.
void TestHeartbeat::aCancelledTimerBeatsAndBeatsOn() {
    const QSet<int> before = timerDescriptors();
    const std::unique_ptr<platform::Heartbeat> heartbeat = platform::createAlignedHeartbeat();
    const QList<int> made = (timerDescriptors() - before).values();
    QCOMPARE(made.size(), 1);
    const int fd = made.first();
    QObject owner;
    auto *timer = heartbeat->createTimer(QStringLiteral("t"), &owner);
    QList<std::int64_t> at;
    connect(timer, &platform::TimerControl::tick, &owner, [&at] { at.append(wallClockNanos()); });
    timer->setInterval(10);
    QCoreApplication::processEvents();
    const QString absoluteCancelledOnSet = QStringLiteral("03"); // octal, as the kernel prints it
    QCOMPARE(timerSettimeFlags(fd), absoluteCancelledOnSet);

    at.clear();
    cancelledReads = 0;
    cancelledReadOf = fd;
    QTRY_COMPARE_WITH_TIMEOUT(cancelledReads.load(), 1, 2000);
    QVERIFY2(!at.isEmpty(), "the cancelled wake gave no beat");
    const qsizetype afterCancel = at.size();
    QTRY_VERIFY2_WITH_TIMEOUT(at.size() > afterCancel, "no beat after the cancel", 2000);
    QCOMPARE(timerSettimeFlags(fd), absoluteCancelledOnSet);
}

QTEST_MAIN(TestHeartbeat)

#include "tst_heartbeat.moc"
