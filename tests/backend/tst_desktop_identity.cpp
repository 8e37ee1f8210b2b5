// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The names the program gives the desktop: the desktop entry's id where the entry is installed,
// the program's name where no entry can be found.

#include "platform/qt/desktop_identity.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// Runs one call of announceDesktopIdentity() per table row against two fresh temporary data
// folders, then reads back what QGuiApplication holds. The data method names the folder, the entry
// file and the expected id; the test method builds that layout on disk before the call.
class TestDesktopIdentity : public QObject {
    Q_OBJECT

private slots:
    void desktopFileName_data();
    void desktopFileName();
};

void TestDesktopIdentity::desktopFileName_data() {
    QTest::addColumn<QString>("entryFolder"); // where the entry lies: "", "home", "system"
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no entry anywhere") << ""
                                       << ""
                                       << "Doduvar";
    QTest::newRow("installed for the system") << "system"
                                              << "org.doduvar.Doduvar.desktop"
                                              << "org.doduvar.Doduvar";
    QTest::newRow("installed for the user") << "home"
                                            << "org.doduvar.Doduvar.desktop"
                                            << "org.doduvar.Doduvar";
    // Comes after rows that set the full id in the same process, so the call also has to replace
    // an earlier value.
    QTest::newRow("only another program's entry") << "system"
                                                  << "org.other.Timer.desktop"
                                                  << "Doduvar";
}

void TestDesktopIdentity::desktopFileName() {
    QFETCH(QString, entryFolder);
    QFETCH(QString, entryName);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QTemporaryDir system;
    QVERIFY(home.isValid() && system.isValid());
    // Both variables are replaced in each row, before the call, so that entries installed on the
    // machine running the test can't decide the result.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_DIRS", system.path().toUtf8());
    if (!entryFolder.isEmpty()) {
        const QString folder =
            (entryFolder == QLatin1String("home") ? home : system).filePath("applications");
        // The temporary folder starts empty, and QFile::open() creates no missing folders.
        QVERIFY(QDir().mkpath(folder));
        // Local to this block, so its destructor flushes and closes the file before the lookup
        // below.
        QFile entry(folder + QLatin1Char('/') + entryName);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Doduvar\nExec=doduvar\n");
    }

    platform::announceDesktopIdentity();

    QCOMPARE(QGuiApplication::desktopFileName(), expected);
    // The same in every row, whether or not an entry was found.
    QCOMPARE(QGuiApplication::applicationName(), QStringLiteral("Doduvar"));
}

QTEST_MAIN(TestDesktopIdentity)
#include "tst_desktop_identity.moc"
