// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The master volume on a real sound server: a private PulseAudio with a null sink, started
// by this test through tests/e2e/private-pulse.sh and reached through ALSA's "default"
// mixer, exactly as the program reaches a desktop's server. Skipped where PulseAudio is
// not installed or does not start.

#include <QtTest>
#include <optional>
#include <utility>

#include "AlsaMasterVolume.h"
#include "EmulatedMixer.h"
#include "MasterVolume.h"
#include "SystemMasterVolume.h"

using namespace horatell;

using volume::AlsaMasterVolume;
using volume::StereoLevels;
using namespace std::chrono_literals;

namespace {

const QString Sink = QStringLiteral("horatell_test");

// The raw volumes (0..65536, 100 % = 65536) that pactl reports for the sink.
struct SinkVolume {
    long left = -1;
    long right = -1;
};

// pactl's output, or nothing when it failed.
std::optional<QString> runPactl(const QStringList& arguments) {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit ||
        pactl.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromLocal8Bit(pactl.readAllStandardOutput());
}

SinkVolume sinkVolume() {
    const QString text = runPactl({QStringLiteral("get-sink-volume"), Sink}).value_or(QString());
    static const QRegularExpression left(QStringLiteral("front-left:\\s*(\\d+)"));
    static const QRegularExpression right(QStringLiteral("front-right:\\s*(\\d+)"));
    const auto leftMatch = left.match(text);
    const auto rightMatch = right.match(text);
    if (!leftMatch.hasMatch() || !rightMatch.hasMatch()) {
        return {};
    }
    return {leftMatch.captured(1).toLong(), rightMatch.captured(1).toLong()};
}

std::optional<bool> sinkMuted() {
    const auto text = runPactl({QStringLiteral("get-sink-mute"), Sink});
    if (!text) {
        return std::nullopt;
    }
    return text->trimmed().endsWith(QStringLiteral("yes"));
}

bool setSinkVolume(long left, long right) {
    return runPactl({QStringLiteral("set-sink-volume"), Sink, QString::number(left),
                     QString::number(right)})
        .has_value();
}

std::optional<StereoLevels> levels(int left, int right) {
    return StereoLevels{static_cast<std::int16_t>(left), static_cast<std::int16_t>(right)};
}

}  // namespace

class TestAlsaMasterVolume : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
            QSKIP("pulseaudio or pactl is not installed");
        }
        const QString sourceDir = qEnvironmentVariable("HORATELL_SOURCE_DIR");
        script_ = sourceDir + QStringLiteral("/tests/e2e/private-pulse.sh");
        if (sourceDir.isEmpty() || !QFile::exists(script_)) {
            QSKIP(
                "HORATELL_SOURCE_DIR does not lead to tests/e2e/private-pulse.sh (run through "
                "ctest)");
        }
        QVERIFY(folder_.isValid());
        if (!startServer(QStringLiteral("first"))) {
            QSKIP("no private PulseAudio server could be started");
        }
    }

    void cleanupTestCase() { stopServer(); }

    void levelsReachTheSink_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<long>("rawLeft");
        QTest::addColumn<long>("rawRight");
        QTest::newRow("15/15 is full") << 15 << 15 << 65536L << 65536L;
        QTest::newRow("0/0 is silent") << 0 << 0 << 0L << 0L;
        QTest::newRow("10/3 kept apart") << 10 << 3 << 43691L << 13107L;
        QTest::newRow("3/10 kept apart") << 3 << 10 << 13107L << 43691L;
        QTest::newRow("7/12") << 7 << 12 << 30583L << 52429L;
    }

    void levelsReachTheSink() {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(long, rawLeft);
        QFETCH(long, rawRight);
        AlsaMasterVolume master;

        QVERIFY(master.setLevels(*levels(left, right)));

        const SinkVolume sink = sinkVolume();
        QCOMPARE(sink.left, rawLeft);
        QCOMPARE(sink.right, rawRight);
        QCOMPARE(master.levels(), levels(left, right));
        QCOMPARE(AlsaMasterVolume().levels(), levels(left, right));
    }

    // A change made with the desktop's volume control while the mixer stays open. The
    // server announces it a moment later; by the time a user clicks it has long arrived.
    void openMixerSeesChangesMadeElsewhere() {
        AlsaMasterVolume master;
        QVERIFY(master.setLevels({15, 15}));
        QVERIFY(setSinkVolume(20000, 50000));  // 4.58 and 11.44 of 15
        QTRY_COMPARE(master.levels(), levels(5, 11));
    }

    void emulatedMixerWritesTheSink() {
        // A deadline no opening misses, however slow the machine.
        volume::EmulatedMixer mixer(volume::openSystemMasterVolume("default", 5s));
        auto* master = dynamic_cast<volume::FallbackMasterVolume*>(&mixer.master());
        QVERIFY(master);
        QVERIFY(mixer.writePort(0x224, 0x22));
        QVERIFY(mixer.writePort(0x225, 0xA3));
        QVERIFY(master->usingSystem());

        const SinkVolume sink = sinkVolume();
        QVERIFY2(std::abs(sink.left - 65536 * 10 / 15) <= 1,
                 qPrintable(QString::number(sink.left)));
        QVERIFY2(std::abs(sink.right - 65536 * 3 / 15) <= 1,
                 qPrintable(QString::number(sink.right)));
        QCOMPARE(mixer.readPort(0x225), std::optional<std::int16_t>(0xA3));
    }

    void clickStepsFromTheSinksCurrentLevel() {
        volume::EmulatedMixer mixer(std::make_unique<AlsaMasterVolume>());
        volume::MasterVolume volume(mixer);
        QVERIFY(mixer.master().setLevels({12, 12}));
        QVERIFY(volume.readLevels());
        QCOMPARE(volume.headX(), 76);

        QVERIFY(setSinkVolume(26214, 26214));  // the desktop turns it down to 6/6
        QTRY_COMPARE(mixer.master().levels(), levels(6, 6));
        QVERIFY(volume.stepUp());

        QCOMPARE(volume.headX(), 44);
        const SinkVolume sink = sinkVolume();
        QCOMPARE(sink.left, 30583L);
        QCOMPARE(sink.right, 30583L);
    }

    // The sink muted from the desktop: a step down to silence keeps it muted, a step up
    // turns the sound on again.
    void stepUpUnmutesTheSink() {
        QVERIFY(setSinkVolume(4369, 4369));  // 1/1
        QVERIFY(runPactl({QStringLiteral("set-sink-mute"), Sink, QStringLiteral("1")}));
        volume::EmulatedMixer mixer(std::make_unique<AlsaMasterVolume>());
        volume::MasterVolume volume(mixer);

        QVERIFY(volume.stepDown());
        QCOMPARE(sinkVolume().left, 0L);
        QCOMPARE(sinkMuted(), std::optional<bool>(true));
        QVERIFY(volume.stepUp());
        QCOMPARE(sinkMuted(), std::optional<bool>(false));
        QCOMPARE(sinkVolume().left, 4369L);
    }

    // A one-channel sink: both levels read the same, and setting takes the louder one.
    void monoSinkGivesBothLevelsTheSame() {
        QVERIFY(runPactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                          QStringLiteral("sink_name=horatell_mono"), QStringLiteral("channels=1"),
                          QStringLiteral("channel_map=mono")}));
        QVERIFY(runPactl({QStringLiteral("set-default-sink"), QStringLiteral("horatell_mono")}));
        auto restoreDefault = qScopeGuard([] {
            runPactl({QStringLiteral("set-default-sink"), Sink});
        });
        AlsaMasterVolume master;

        QVERIFY(master.setLevels({10, 3}));

        const QString text =
            runPactl({QStringLiteral("get-sink-volume"), QStringLiteral("horatell_mono")})
                .value_or(QString());
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("mono:\\s*43691\\b"))),
                 qPrintable(text));
        QCOMPARE(master.levels(), levels(10, 10));
    }

    // Runs last: it takes the server away and brings a new one. The mixer fails until
    // one answers again; the program's master meanwhile steps a level in memory, from
    // where the mixer stood, with one warning, and tries the mixer at each song.
    void vanishedServerFailsUntilOneAnswersAgain() {
        QTest::failOnWarning(QRegularExpression("mixer"));
        AlsaMasterVolume master;
        QVERIFY(master.setLevels({9, 9}));
        auto program = volume::openSystemMasterVolume("default", 5s);
        auto* fallback = dynamic_cast<volume::FallbackMasterVolume*>(program.get());
        QVERIFY(fallback);
        QCOMPARE(program->levels(), levels(9, 9));

        stopServer();
        // The plugin notices the closed connection a moment later.
        QTRY_COMPARE(master.levels(), std::nullopt);
        QVERIFY(!master.setLevels({4, 4}));
        QVERIFY(!master.open());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stopped answering"));
        QTRY_VERIFY((void(program->levels()), !fallback->usingSystem()));
        QCOMPARE(program->levels(), levels(9, 9));
        QVERIFY(program->setLevels({4, 4}));
        program->reconnect();  // the next song: still no server
        QCOMPARE(program->levels(), levels(4, 4));
        QVERIFY(!fallback->usingSystem());

        QVERIFY(startServer(QStringLiteral("second")));
        QCOMPARE(master.levels(), levels(15, 15));  // a new server starts at full volume
        QCOMPARE(program->levels(), levels(4, 4));  // until the next song
        program->reconnect();
        QCOMPARE(program->levels(), levels(15, 15));
        QVERIFY(fallback->usingSystem());
    }

private:
    // The script's own stop runs when the shell holding the server gets SIGTERM.
    bool startServer(const QString& name) {
        const QString dir = folder_.filePath(name);
        server_.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"),
                       QStringLiteral("source \"$1\" && trap 'stop_private_pulse; exit 0' TERM && "
                                      "start_private_pulse \"$2\" || exit 1; echo ready; wait"),
                       QStringLiteral("bash"), script_, dir});
        if (!server_.waitForStarted(5000)) {
            return false;
        }
        while (!server_.canReadLine()) {
            if (!server_.waitForReadyRead(15000)) {
                qWarning("%s", server_.readAllStandardError().constData());
                stopServer();
                return false;
            }
        }
        // libasound's PulseAudio plugin connects wherever PULSE_SERVER points.
        qputenv("PULSE_SERVER", QStringLiteral("unix:%1/native").arg(dir).toLocal8Bit());
        return server_.readLine().trimmed() == "ready";
    }

    void stopServer() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(10000);
        }
    }

    QTemporaryDir folder_;
    QString script_;
    QProcess server_;
};

QTEST_GUILESS_MAIN(TestAlsaMasterVolume)
#include "test_alsa_master_volume.moc"
