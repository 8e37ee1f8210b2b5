// The shared heartbeat of the timer controls, with the manual beat source and the real one.

#include "manual_heartbeat.h"
#include "platform/linux/aligned_heartbeat.h"
#include "platform/qt/qtimer_heartbeat.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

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

} // namespace

Q_DECLARE_METATYPE(MakeHeartbeat)

class TestHeartbeat : public QObject {
    Q_OBJECT

private slots:
    void timersTickInCreationOrderWhileRunning();
    void intervalsAreCountedInBeats_data();
    void intervalsAreCountedInBeats();
    void beatsOnlyWhileATimerRuns();
    void aTickMayStopOrRemoveOtherTimers();
    void realHeartbeatBeatsUntilStopped_data();
    void realHeartbeatBeatsUntilStopped();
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

void TestHeartbeat::intervalsAreCountedInBeats_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("ticksIn100Beats");
    QTest::newRow("10 ms") << 10 << 100;
    QTest::newRow("1 ms: as fast as the beat") << 1 << 100;
    QTest::newRow("50 ms") << 50 << 20;
    QTest::newRow("1000 ms") << 1000 << 1;
    QTest::newRow("stopped") << 0 << 0;
}

void TestHeartbeat::intervalsAreCountedInBeats() {
    QFETCH(int, interval);
    QFETCH(int, ticksIn100Beats);
    ManualHeartbeat heartbeat;
    QObject owner;
    auto *timer = heartbeat.createTimer(QStringLiteral("t"), &owner);
    QSignalSpy ticks(timer, &platform::TimerControl::tick);
    timer->setInterval(interval);
    heartbeat.beats(100);
    QCOMPARE(ticks.size(), ticksIn100Beats);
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

void TestHeartbeat::realHeartbeatBeatsUntilStopped_data() {
    QTest::addColumn<MakeHeartbeat>("make");
    QTest::addColumn<QString>("kind");
    QTest::newRow("timerfd") << MakeHeartbeat(platform::createAlignedHeartbeat)
                             << QStringLiteral("platform::AlignedHeartbeat");
    QTest::newRow("QTimer") << MakeHeartbeat([] {
        return std::make_unique<platform::QTimerHeartbeat>();
    }) << QStringLiteral("platform::QTimerHeartbeat");
    QTest::newRow("no timerfd to be had: QTimer")
        << MakeHeartbeat([] { return withoutDescriptors(platform::createAlignedHeartbeat); })
        << QStringLiteral("platform::QTimerHeartbeat");
}

void TestHeartbeat::realHeartbeatBeatsUntilStopped() {
    // How closely the beats follow the second is measured by bench/firing, not asserted here.
    QFETCH(MakeHeartbeat, make);
    QFETCH(QString, kind);
    const std::unique_ptr<platform::Heartbeat> heartbeat = make();
    QCOMPARE(QString::fromLatin1(heartbeat->metaObject()->className()), kind);
    QObject owner;
    auto *timer = heartbeat->createTimer(QStringLiteral("t"), &owner);
    QSignalSpy ticks(timer, &platform::TimerControl::tick);
    timer->setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 20, 5000);
    timer->setInterval(0);
    const qsizetype stoppedAt = ticks.size();
    QTest::qWait(50);
    QCOMPARE(ticks.size(), stoppedAt);
    timer->setInterval(10);
    QTRY_VERIFY(ticks.size() > stoppedAt);
}

QTEST_MAIN(TestHeartbeat)
#include "tst_heartbeat.moc"
