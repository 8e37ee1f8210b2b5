// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound service that loads its back-end at the first play: until then the program, which this
// test links the same way, has none of the sound stack in memory.

#include "platform/qt/module_sound.h"
#include "test_environment.h"
#include "warning_log.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The libraries of the sound stack that the process has mapped, by file name.
QStringList soundStackMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    const QRegularExpression soundLibrary(
        QStringLiteral("/(libdoduvar-sound|libpulse[^/]*|libmpg123|libsndfile|libQt6Multimedia[^/]*"
                       "|libasound)\\.so[^/]*$"));
    QStringList mapped;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch match = soundLibrary.match(QString::fromUtf8(line));
        if (match.hasMatch() && !mapped.contains(match.captured(1)))
            mapped.append(match.captured(1));
    }
    mapped.sort();
    return mapped;
}

} // namespace

class TestSoundModule : public QObject {
    Q_OBJECT

private slots:
    void loadsTheSoundStackAtTheFirstPlay();
    void aModuleThatCannotBeLoadedSaysSo();
};

// First: no other test in this process may have loaded the module.
void TestSoundModule::loadsTheSoundStackAtTheFirstPlay() {
    REQUIRE_TEST_BUSES();
    platform::ModuleSound sound(QStringLiteral(DODUVAR_SOUND_MODULE));
    sound.stop();
    QCOMPARE(soundStackMapped(), QStringList());

    WarningLog warnings;
    sound.play(100, QStringLiteral("/nonexistent/ringtone.mp3"));
    const QStringList loaded{"libdoduvar-sound", "libmpg123", "libpulse"};
    for (const QString &library : loaded)
        QVERIFY2(soundStackMapped().contains(library), qPrintable(soundStackMapped().join(' ')));
    // The back-end itself answered.
    QTRY_COMPARE(warnings.soFar().size(), 1);
    QVERIFY2(warnings.soFar().at(0).contains(QStringLiteral("No such file")),
             qPrintable(warnings.soFar().at(0)));
}

void TestSoundModule::aModuleThatCannotBeLoadedSaysSo() {
    platform::ModuleSound sound(QStringLiteral("/nonexistent/libdoduvar-sound.so"));
    WarningLog warnings;
    sound.play(100, QStringLiteral("/music/ringtone.mp3"));
    sound.play(100, QStringLiteral("/music/ringtone.mp3"));
    sound.stop();
    QCOMPARE(warnings.soFar().size(), 1);
    QVERIFY2(warnings.soFar().at(0).contains(QStringLiteral("the sound module cannot be loaded")) &&
                 warnings.soFar().at(0).contains(QStringLiteral("/music/ringtone.mp3")),
             qPrintable(warnings.soFar().at(0)));
    // Once a second of real time, not once for good.
    QTest::qWait(1100);
    sound.play(100, QStringLiteral("/music/ringtone.mp3"));
    QCOMPARE(warnings.soFar().size(), 2);
}

QTEST_GUILESS_MAIN(TestSoundModule)
#include "tst_sound_module.moc"
