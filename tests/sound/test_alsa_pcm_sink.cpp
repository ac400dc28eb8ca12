// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real ALSA output opening a device: it never waits for a device another program
// holds, and once open it writes in blocking mode. The link wraps snd_pcm_open and
// snd_pcm_nonblock (see tests/CMakeLists.txt) to stand in for a busy card, which these
// machines do not have; every other device is the real one.
#include <alsa/asoundlib.h>

#include <QElapsedTimer>
#include <QtTest>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AlsaPcmSink.h"

using namespace horatell;

namespace {

// What the wrapped calls saw. The linker's wrapping reaches only free functions, so the
// record is file-wide; each test clears it first.
struct AlsaCalls {
    std::vector<std::string> seen;
};
AlsaCalls& alsaCalls() {
    static AlsaCalls calls;
    return calls;
}

}  // namespace

extern "C" {
int __real_snd_pcm_open(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode);
int __real_snd_pcm_nonblock(snd_pcm_t* pcm, int nonblock);

// "busy" and "again" stand for a card held by another program: a blocking open waits
// until it is released (here a while), a non-blocking one fails at once.
int __wrap_snd_pcm_open(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode) {
    const std::string device(name);
    const bool nonBlocking = (mode & SND_PCM_NONBLOCK) != 0;
    alsaCalls().seen.push_back("open " + device + (nonBlocking ? " nonblock" : " block"));
    if (device == "busy" || device == "again") {
        if (!nonBlocking) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return device == "busy" ? -EBUSY : -EAGAIN;
    }
    return __real_snd_pcm_open(pcm, name, stream, mode);
}

int __wrap_snd_pcm_nonblock(snd_pcm_t* pcm, int nonblock) {
    alsaCalls().seen.push_back("nonblock " + std::to_string(nonblock));
    return __real_snd_pcm_nonblock(pcm, nonblock);
}
}

class TestAlsaPcmSink : public QObject {
    Q_OBJECT
private slots:
    void busyDeviceIsNoDevice_data() {
        QTest::addColumn<QString>("device");
        QTest::newRow("device busy") << "busy";
        QTest::newRow("try again") << "again";
    }

    void busyDeviceIsNoDevice() {
        QFETCH(QString, device);
        alsaCalls().seen.clear();
        sound::AlsaPcmSink sink(device.toStdString());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sink.open(22050, 1));
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!sink.write(std::vector<std::int16_t>(100)));
    }

    // ALSA's null device opens here without blocking and stays so: a write waits for room
    // with a time limit of its own, never inside ALSA.
    void openDeviceWritesWithoutBlocking() {
        alsaCalls().seen.clear();
        sound::AlsaPcmSink sink("null");
        QVERIFY(sink.open(22050, 1));
        QCOMPARE(alsaCalls().seen, (std::vector<std::string>{"open null nonblock"}));
        QVERIFY(sink.write(std::vector<std::int16_t>(2205)));
        sink.close();
    }
};

QTEST_GUILESS_MAIN(TestAlsaPcmSink)
#include "test_alsa_pcm_sink.moc"
