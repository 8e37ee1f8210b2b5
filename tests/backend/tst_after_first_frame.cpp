// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up work that waits for the first frame: afterFirstFrame() and the power back-end made
// after it.

#include "platform/qt/after_first_frame.h"
#include "platform/qt/deferred_power.h"
#include "recording_power.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>

namespace {

// Remembers that a paint event has arrived, so a test can tell whether painting came before or
// after a callback. Nothing sets the flag back to false.
class PaintedWidget final : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override { painted = true; }
};

} // namespace

class TestAfterFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void runsOnceTheFirstFrameIsDrawn();
    void runsByTheLatestWithoutAnyWindow();
    void runsNotAfterItsContextIsGone();
    void powerIsMadeOnceAtTheFirstFrameOrFirstRequest_data();
    void powerIsMadeOnceAtTheFirstFrameOrFirstRequest();
};

void TestAfterFirstFrame::runsOnceTheFirstFrameIsDrawn() {
    QObject context;
    PaintedWidget window;
    int runs = 0;
    // Copied inside the callback, because window.painted read after the wait would also be true if
    // the painting had come second.
    bool paintedBeforeRun = false;
    platform::afterFirstFrame(&context, [&] {
        ++runs;
        paintedBeforeRun = window.painted;
    });
    // Gives a callback queued too early its chance to run while no window is shown.
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0); // no window exposed yet
    window.show();
    QTRY_COMPARE(runs, 1);
    QVERIFY(paintedBeforeRun);
    // Showing the window a second time must not bring a second run.
    window.hide();
    window.show();
    QTest::qWait(100);
    QCOMPARE(runs, 1);
}

void TestAfterFirstFrame::runsByTheLatestWithoutAnyWindow() {
    QObject context;
    int runs = 0;
    QElapsedTimer elapsed;
    // Started before the call, so the measured time covers the whole wait.
    elapsed.start();
    qint64 ranAfterMs = -1;
    platform::afterFirstFrame(
        &context,
        [&] {
            ++runs;
            ranAfterMs = elapsed.elapsed();
        },
        100);
    QTRY_COMPARE(runs, 1);
    QVERIFY2(ranAfterMs >= 100, qPrintable(QString::number(ranAfterMs)));
    // Longer than the 100 ms limit, so a timer that repeated would show up as a second run.
    QTest::qWait(150);
    QCOMPARE(runs, 1);
}

void TestAfterFirstFrame::runsNotAfterItsContextIsGone() {
    int runs = 0;
    auto context = std::make_unique<QObject>();
    platform::afterFirstFrame(
        context.get(), [&] { ++runs; }, 20);
    // Destroyed before the event loop runs again, so both triggers, the 20 ms limit and the frame
    // of the window below, come after the context has gone.
    context.reset();
    PaintedWidget window;
    window.show();
    QTRY_VERIFY(window.painted);
    QTest::qWait(100);
    QCOMPARE(runs, 0);
}

void TestAfterFirstFrame::powerIsMadeOnceAtTheFirstFrameOrFirstRequest_data() {
    QTest::addColumn<bool>("requestFirst");
    QTest::newRow("a request before the first frame") << true;
    QTest::newRow("the first frame before any request") << false;
}

void TestAfterFirstFrame::powerIsMadeOnceAtTheFirstFrameOrFirstRequest() {
    QFETCH(bool, requestFirst);
    int made = 0;
    // Borrowed: the deferred back-end owns the object. Null until the factory has run, so it is
    // read only once made is 1.
    RecordingPower *real = nullptr;
    platform::DeferredPower power([&]() -> std::unique_ptr<platform::Power> {
        ++made;
        auto recording = std::make_unique<RecordingPower>();
        real = recording.get();
        return recording;
    });
    QCOMPARE(made, 0);
    if (requestFirst) {
        power.request(platform::Power::Code::Suspend);
        QCOMPARE(made, 1);
        QCOMPARE(real->requests, QList<int>{4});
    }
    PaintedWidget window;
    window.show();
    QTRY_COMPARE(made, 1);
    // With requestFirst the comparison above holds at once, so this pause lets the first frame
    // arrive and show that it makes no second back-end.
    QTest::qWait(50);
    QCOMPARE(made, 1);
    power.request(platform::Power::Code::PowerOff);
    QCOMPARE(made, 1);
    // The record is {4, 1} after an earlier Suspend and {1} without one, so only the last entry is
    // compared.
    QCOMPARE(real->requests.last(), 1);

    // What the real back-end reports comes out of the deferred one.
    QList<QPair<platform::Power::Code, QString>> reports;
    power.setFailureReport([&reports](platform::Power::Code code, const QString &reason) {
        reports.append({code, reason});
    });
    real->fail(platform::Power::Code::PowerOff, QStringLiteral("系统拒绝了这项操作。"));
    QCOMPARE(reports,
             (QList<QPair<platform::Power::Code, QString>>{
                 {platform::Power::Code::PowerOff, QStringLiteral("系统拒绝了这项操作。")}}));
}

QTEST_MAIN(TestAfterFirstFrame)
#include "tst_after_first_frame.moc"
