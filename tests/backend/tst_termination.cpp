// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Requests from outside to end the program: termination signals and the session manager's quit
// (a Quit event, which ApplicationEvents takes).

#include "platform/linux/signal_termination_watcher.h"
#include "platform/qt/application_events.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <unistd.h>

class TestTermination : public QObject {
    Q_OBJECT

private slots:
    void terminationSignals_data();
    void terminationSignals();
    void quitEventIsTakenAsSessionEnd();
};

void TestTermination::terminationSignals_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestTermination::terminationSignals() {
    QFETCH(int, signalNumber);
    platform::SignalTerminationWatcher watcher;
    QSignalSpy requested(&watcher, &platform::TerminationWatcher::terminationRequested);
    kill(getpid(), signalNumber);
    QTRY_COMPARE(requested.size(), 1);
}

void TestTermination::quitEventIsTakenAsSessionEnd() {
    platform::ApplicationEvents events(*qApp);
    QSignalSpy requested(&events, &platform::ApplicationEvents::quitRequested);
    QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(aboutToQuit.size(), 0);
}

int main(int argc, char *argv[]) {
    // As the program does: block the signals before any thread starts.
    platform::SignalTerminationWatcher::blockTerminationSignals();
    QApplication application(argc, argv);
    TestTermination test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_termination.moc"
