// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every picture of the clock window into the folder given as the only argument.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <functional>
#include <utility>

#include "Artwork.h"

// Exit status 2 means wrong usage, 1 means at least one file could not be written, and 0 means
// every file was written.
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // The folder is not checked or created here, so a missing folder shows up only as failed
    // writes below.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Each entry pairs an output file name with the function that draws that picture when called.
    const std::pair<const char*, std::function<QImage()>> pictures[] = {
        {"face.png", artwork::facePicture},
        {"exit.png", artwork::exitPicture},
        {"stopit.png", artwork::stopMusicPicture},
        {"music.png", artwork::musicPicture},
        {"play.png", artwork::playPicture},
        {"stop.png", artwork::stopPicture},
        {"slider_track.png", artwork::sliderTrackPicture},
        {"slider_knob.png", artwork::sliderKnobPicture},
        {"equalizer1.png", artwork::equalizerColumnPicture},
        {"equalizer2.png", artwork::equalizerGridPicture},
        {"volume_scale.png", artwork::volumeScalePicture},
        {"volume_head.png", artwork::volumeHeadPicture},
        {"volume_minus.png", artwork::volumeMinusPicture},
        {"volume_plus.png", artwork::volumePlusPicture},
        {"flag.png", artwork::flagPicture},
        {"icon32.png", artwork::smallIconPicture},
        {"icon256.png", artwork::largeIconPicture},
    };
    bool allWritten = true;
    // A failed save does not stop the loop: the remaining pictures are still drawn and written,
    // and the failure reaches the exit status.
    for (const auto& [name, draw] : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        // The format is forced to PNG rather than taken from the file name.
        if (!draw().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            allWritten = false;
        }
    }
    // The icon is also written as SVG bytes, replacing any file already there.
    QFile svg(folder.filePath("icon.svg"));
    // When opening fails the write is skipped, and a write that returns -1 also counts as a
    // failure.
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(artwork::iconSvg()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        allWritten = false;
    }
    return allWritten ? 0 : 1;
}
