// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// The start that is bound to fail, as the Windows build sees it coming
// before Qt starts: QT_QPA_PLATFORM read as Qt reads it (a list, names with
// options, any case), the platform plugin looked for where Qt
// looks. The plugins are Qt's own, beside its DLLs; the missing file of the
// game is the end-to-end test's (tests/windows/start-failure.sh).
#include "board/process/Diagnostics.h"
#include "support/TestMain.h"

#include <QTemporaryDir>

class StartFailureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void platformSetting_data();
    void platformSetting();
    void cleanup();
};

void StartFailureTest::platformSetting_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("emptyPluginPath");
    QTest::addColumn<bool>("fails");

    QTest::newRow("a platform Qt has") << QByteArray("offscreen") << false << false;
    QTest::newRow("upper case, with options")
        << QByteArray("Offscreen:fontengine=freetype") << false << false;
    QTest::newRow("a platform the game lacks") << QByteArray("xcb") << false << true;
    QTest::newRow("one it lacks, then one it has") << QByteArray("xcb;offscreen") << false << false;
    QTest::newRow("only ones it lacks") << QByteArray("xcb;wayland:x") << false << true;
    QTest::newRow("the plugin path an empty folder") << QByteArray("offscreen") << true << false;
}

void StartFailureTest::platformSetting()
{
    QFETCH(QByteArray, platform);
    QFETCH(bool, emptyPluginPath);
    QFETCH(bool, fails);
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    qputenv("QT_QPA_PLATFORM", platform);
    if (emptyPluginPath)
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", empty.path().toLocal8Bit());
    const auto failure = Diagnostics::foreseenStartFailure();
    QCOMPARE(failure.has_value(), fails);
    if (fails) {
        QVERIFY2(failure->line.contains(QStringLiteral("QT_QPA_PLATFORM=")
                                        + QString::fromLatin1(platform)),
                 qPrintable(failure->line));
        QVERIFY2(failure->explanation.contains(QStringLiteral("variabili d'ambiente")),
                 qPrintable(failure->explanation));
    }
}

void StartFailureTest::cleanup()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
}

RIFLESSI_TEST_MAIN(StartFailureTest)
#include "StartFailureTest.moc"
