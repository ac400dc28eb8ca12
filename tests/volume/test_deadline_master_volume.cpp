// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QtTest>
#include <atomic>
#include <thread>

#include "DeadlineMasterVolume.h"

using namespace horatell;

namespace {

// A mixer whose server can be made to stop answering: every call then waits until it
// answers again.
struct Server {
    std::atomic<bool> answering = true;
    std::atomic<int> opens = 0;
};

class HeldMixer : public volume::MasterVolumeControl {
public:
    explicit HeldMixer(std::shared_ptr<Server> server) : server_(std::move(server)) {}
    std::optional<volume::StereoLevels> levels() override {
        waitForServer();
        return volume::StereoLevels{12, 10};
    }
    bool setLevels(volume::StereoLevels) override {
        waitForServer();
        return true;
    }

private:
    void waitForServer() {
        while (!server_->answering) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::shared_ptr<Server> server_;
};

}  // namespace

class TestDeadlineMasterVolume : public QObject {
    Q_OBJECT
private slots:
    // A server that stops answering costs the caller the deadline once, then nothing, and
    // the mixer works again as soon as the server answers.
    void aHeldServerCostsTheDeadlineOnly() {
        auto server = std::make_shared<Server>();
        volume::DeadlineMasterVolume mixer(
            [server] {
                ++server->opens;
                return std::make_unique<HeldMixer>(server);
            },
            std::chrono::milliseconds(100));
        QCOMPARE(mixer.levels()->left, 12);
        server->answering = false;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!mixer.levels());
        QVERIFY2(clock.elapsed() >= 90 && clock.elapsed() < 400,
                 qPrintable(QString::number(clock.elapsed())));
        clock.restart();
        QVERIFY(!mixer.setLevels({3, 3}));
        QVERIFY2(clock.elapsed() < 50, qPrintable(QString::number(clock.elapsed())));
        server->answering = true;
        QTRY_VERIFY(mixer.levels().has_value());
        QVERIFY(mixer.setLevels({3, 3}));
        QCOMPARE(server->opens.load(), 1);
    }

    // Preparing opens the mixer on its thread and returns at once; a call that comes while
    // it opens waits for it within the one deadline, and the mixer is opened once.
    void preparingOpensAheadWithoutWaiting_data() {
        QTest::addColumn<int>("openMs");
        QTest::addColumn<bool>("answered");
        QTest::newRow("opens within the deadline") << 40 << true;
        QTest::newRow("opening outlasts the deadline") << 300 << false;
    }
    void preparingOpensAheadWithoutWaiting() {
        QFETCH(int, openMs);
        QFETCH(bool, answered);
        auto server = std::make_shared<Server>();
        volume::DeadlineMasterVolume mixer(
            [server, openMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(openMs));
                ++server->opens;
                return std::make_unique<HeldMixer>(server);
            },
            std::chrono::milliseconds(100));
        QElapsedTimer clock;
        clock.start();
        mixer.prepare();
        mixer.prepare();
        QVERIFY2(clock.elapsed() < 20, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(mixer.levels().has_value(), answered);
        QVERIFY2(clock.elapsed() < 250, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY(mixer.levels().has_value());
        QCOMPARE(server->opens.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDeadlineMasterVolume)
#include "test_deadline_master_volume.moc"
