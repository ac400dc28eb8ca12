// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's speech service as the clock meets it when it is missing or hangs: say()
// answers false, so that the recordings speak, and never holds the sound thread for long.
// The service is started on demand with SPEECHD_CMD, here a stand-in.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

#include "DesktopSpeech.h"

using namespace horatell;

class TestDesktopSpeech : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(runtime_.isValid());
        // No service is running in a fresh runtime folder; the one started is the stand-in.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        qunsetenv("SPEECHD_ADDRESS");
    }

    void noServiceAnswersAtOnce() {
        qputenv("SPEECHD_CMD", runtime_.filePath("no-such-service").toLocal8Bit());
        sound::DesktopSpeech speech;
        const std::atomic<bool> stop = false;
        QElapsedTimer asked;
        asked.start();
        QVERIFY(!speech.say(QStringLiteral("12:00"), stop));
        QVERIFY2(asked.elapsed() < 2000, qPrintable(QString::number(asked.elapsed())));
    }

    // A service whose start never ends is waited for once, a few seconds; after that the
    // recordings speak at once until the start ends.
    void aHangingStartIsWaitedForOnce() {
        const QString ended = runtime_.filePath("ended");
        // Hangs the first time; the engine asks again as it is deleted, and then it fails.
        QVERIFY(startServiceWith(
            QStringLiteral("hanging-service"),
            QStringLiteral("[ -e '%1' ] && exit 1\nsleep 7\ntouch '%1'\nexit 1").arg(ended)));

        sound::DesktopSpeech speech;
        const std::atomic<bool> stop = false;
        QElapsedTimer asked;
        asked.start();
        QVERIFY(!speech.say(QStringLiteral("12:00"), stop));
        const qint64 first = asked.restart();
        QVERIFY2(first > 3000 && first < 6500, qPrintable(QString::number(first)));
        QVERIFY(!speech.say(QStringLiteral("12:01"), stop));
        QVERIFY2(asked.elapsed() < 100, qPrintable(QString::number(asked.elapsed())));
        // The stand-in ends, and with it the start: the clock can close without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ended), 10000);
    }

    // Switching the voice back, or closing the clock, while the service hangs does not hold
    // the window: the speech thread is left to end by itself.
    void aHangingServiceNeverHoldsTheWindow() {
        const QString started = runtime_.filePath("stuck-started");
        QVERIFY(startServiceWith(QStringLiteral("stuck-service"),
                                 QStringLiteral("touch '%1'\nsleep 5\nexit 1").arg(started)));

        auto speech = std::make_unique<sound::DesktopSpeech>();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 5000);
        QElapsedTimer closing;
        closing.start();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("speech service does not answer"));
        speech.reset();
        QVERIFY2(closing.elapsed() < 500, qPrintable(QString::number(closing.elapsed())));
    }

private:
    // The service is started with a shell script of these lines, in a file of its own.
    bool startServiceWith(const QString& name, const QString& lines) {
        const QString service = runtime_.filePath(name);
        QFile script(service);
        if (!script.open(QIODevice::WriteOnly)) return false;
        script.write(("#!/bin/sh\n" + lines + "\n").toLocal8Bit());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("SPEECHD_CMD", service.toLocal8Bit());
        return true;
    }

    QTemporaryDir runtime_;
};

QTEST_GUILESS_MAIN(TestDesktopSpeech)
#include "test_desktop_speech.moc"
