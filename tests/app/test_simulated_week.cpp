// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <algorithm>

#include "Playlist.h"
#include "WindowFixture.h"

using namespace horatell;

using fixture::Window;

namespace {

constexpr int SecondsPerDay = 86400;
constexpr int Days = 7;
// Any time but midnight: a fresh window draws nothing at 00:00:00.
constexpr int StartTime = 10 * 3600 + 23 * 60 + 45;
// A song starts every four hours, ten minutes into the slot.
constexpr int SongEvery = 4 * 3600;
constexpr int SongAt = 600;

// Resident memory in kB, from /proc/self/status.
long residentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

bool underSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// A song plays while the caption names it.
bool playing(const Window& w) {
    return w.window->windowTitle() != QLatin1String("Horatell");
}

}  // namespace

// Seven days of one-second ticks on the real window, as fast as they go: the chimes,
// the hands, the songs and the memory must all look the same on day seven as on day one.
class TestSimulatedWeek : public QObject {
    Q_OBJECT
private slots:
    void aWeekOfTicks();
};

void TestSimulatedWeek::aWeekOfTicks() {
    Window w;
    w.time.set(StartTime);
    w.load();

    QElapsedTimer elapsed;
    elapsed.start();
    std::vector<long> rssAtDayEnd;
    int songsStarted = 0;
    int songsEnded = 0;
    long chimes = 0;
    std::shared_ptr<fixture::StandInEngine> song;
    for (int day = 0; day < Days; ++day) {
        for (int tick = 1; tick <= SecondsPerDay; ++tick) {
            const int now = (StartTime + day * SecondsPerDay + tick) % SecondsPerDay;
            // Set, not advanced: the pump inside the music handlers moves the clock on.
            w.time.set(now);
            w.fire("tickTimer");
            w.fire("readoutTimer");

            if (now % SongEvery == SongAt) {
                QVERIFY2(!playing(w), "the last song should have ended hours ago");
                // Songs of different lengths, from a minute to a quarter of an hour.
                w.engines.duration = 60 + (songsStarted % 7) * 140;
                w.click("musicButton");
                song = w.engines.last.lock();
                QVERIFY(song);
                QVERIFY(w.control("musicPanel")->isVisible());
                // The song named in the caption is the playlist's next in turn.
                QCOMPARE(w.window->windowTitle(),
                         QString("Horatell [/opt/horatell/%1]")
                             .arg(QString::fromUtf8(
                                 player::playlistFileNames[songsStarted % 7].data())));
                ++songsStarted;
            }
            if (playing(w) && song) {
                song->at += 1;
                w.fire("progressTimer");
                if (!playing(w)) {
                    QCOMPARE(song->at, w.engines.duration);
                    QVERIFY(!w.control("musicPanel")->isVisible());
                    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
                    ++songsEnded;
                }
            }
            // Paint events for the readout would otherwise pile up.
            if (tick % 512 == 0) QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        // 24 hours of one, two, three and four strikes. The stand-ins' logs are emptied
        // each day so that only the window's own memory is measured.
        // The strikes play on the sound thread; the stand-in device takes no time.
        const auto strikes = [&w] {
            const fixture::Log played = w.device->played();
            return std::count(played.begin(), played.end(), "CHIMES.MID");
        };
        QTRY_COMPARE(strikes(), 240L);
        chimes += strikes();
        QCOMPARE(chimes, 240 * (day + 1));
        w.device->forget();
        w.log = {};
        w.ports.calls = {};
        rssAtDayEnd.push_back(residentKilobytes());
    }
    const qint64 ms = elapsed.elapsed();

    QCOMPARE(chimes, 240 * Days);
    QCOMPARE(songsStarted, Days * SecondsPerDay / SongEvery);
    QCOMPARE(songsEnded, songsStarted);
    // The hands after a week look exactly like a fresh drawing of the same time.
    Window fresh;
    fresh.time.set(StartTime);
    fresh.load();
    fresh.fire("tickTimer");
    const QImage weekOld = w.control<toolkit::PictureBox>("clockFace")->surface();
    const QImage drawnNow = fresh.control<toolkit::PictureBox>("clockFace")->surface();
    QCOMPARE(weekOld.size(), drawnNow.size());
    int differing = 0;
    for (int y = 0; y < weekOld.height(); ++y)
        for (int x = 0; x < weekOld.width(); ++x)
            if (weekOld.pixel(x, y) != drawnNow.pixel(x, y)) ++differing;
    QCOMPARE(differing, 0);

    QStringList days;
    for (long kb : rssAtDayEnd) days << QString::number(kb);
    qInfo("%d ticks in %lld ms; VmRSS at each day's end (kB): %s", Days * SecondsPerDay, ms,
          qPrintable(days.join(' ')));
    QVERIFY(rssAtDayEnd.front() > 0);
    // Day one may still fill caches; from day two on nothing may grow. Under the
    // sanitizers resident memory swings by tens of megabytes with the quarantine of freed
    // blocks, and LeakSanitizer looks for leaks instead.
    if (underSanitizer()) return;
    QVERIFY2(rssAtDayEnd.back() - rssAtDayEnd[1] < 1024,
             qPrintable(QString("resident memory grew from %1 kB on day 2 to %2 kB on day 7")
                            .arg(rssAtDayEnd[1])
                            .arg(rssAtDayEnd.back())));
}

QTEST_MAIN(TestSimulatedWeek)
#include "test_simulated_week.moc"
