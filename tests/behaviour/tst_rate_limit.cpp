// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one rate limit of the program's warnings and power calls: one thing a second of real time,
// the rest dropped or held by the policy.

#include "platform/qt/rate_limit.h"

#include <QTest>

#include <cstdint>

using platform::RateLimit;
using Verdict = RateLimit::Verdict;

Q_DECLARE_METATYPE(RateLimit::Policy)
Q_DECLARE_METATYPE(RateLimit::Verdict)

class TestRateLimit : public QObject {
    Q_OBJECT

private slots:
    void oneASecond_data();
    void oneASecond();
    void deferredGoesWhenTheSecondIsOver();
    void realTimeNotTheWallClock();
};

void TestRateLimit::oneASecond_data() {
    QTest::addColumn<RateLimit::Policy>("policy");
    QTest::addColumn<Verdict>("within");
    QTest::newRow("drop") << RateLimit::Policy::Drop << Verdict::Dropped;
    QTest::newRow("defer") << RateLimit::Policy::Defer << Verdict::Later;
}

void TestRateLimit::oneASecond() {
    QFETCH(RateLimit::Policy, policy);
    QFETCH(Verdict, within);
    std::int64_t now = 5000;
    RateLimit limit(policy, [&now] { return now; });

    QCOMPARE(limit.offer(), Verdict::Now);
    now += 1;
    QCOMPARE(limit.offer(), within);
    now += 998; // 999 ms after the first
    QCOMPARE(limit.offer(), within);
    now += 1; // a whole second after the first
    QCOMPARE(limit.offer(), Verdict::Now);
    // What was not let through does not push the next second back.
    now += 500;
    QCOMPARE(limit.offer(), within);
    now += 500;
    QCOMPARE(limit.offer(), Verdict::Now);
}

void TestRateLimit::deferredGoesWhenTheSecondIsOver() {
    std::int64_t now = 0;
    RateLimit limit(RateLimit::Policy::Defer, [&now] { return now; });
    QCOMPARE(limit.msUntilFree(), 0);
    QCOMPARE(limit.offer(), Verdict::Now);
    now += 300;
    QCOMPARE(limit.offer(), Verdict::Later);
    QCOMPARE(limit.msUntilFree(), 700);
    now += limit.msUntilFree();
    QCOMPARE(limit.msUntilFree(), 0);
    QCOMPARE(limit.offer(), Verdict::Now);
    QCOMPARE(limit.msUntilFree(), 1000);
}

// The default clock is the monotonic one: two offers in a row are a second apart on no wall
// clock, so the second waits.
void TestRateLimit::realTimeNotTheWallClock() {
    RateLimit limit(RateLimit::Policy::Drop);
    QVERIFY(limit.admit());
    QVERIFY(!limit.admit());
    QVERIFY(limit.msUntilFree() > 0 && limit.msUntilFree() <= 1000);
}

QTEST_GUILESS_MAIN(TestRateLimit)
#include "tst_rate_limit.moc"
