// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "AlsaWavePlayer.h"
#include "ClockWindow.h"
#include "CommandLine.h"
#include "DesktopSpeech.h"
#include "EmulatedMixer.h"
#include "SingleInstance.h"
#include "SynthModule.h"
#include "SystemMasterVolume.h"
#include "SystemTimeOfDay.h"
#include "TerminationSignals.h"
#include "Translations.h"

using namespace horatell;
using namespace horatell::app;

int main(int argc, char* argv[]) {
    // --help, --version and mistakes are answered before anything needs a display or
    // knocks on the running clock.
    if (const std::optional<int> status = answerCommandLine(argc, argv)) {
        return *status;
    }
    // On X11 each repaint through a shared-memory image waits for the server's completion
    // event, which wakes the program twice more every second. The clock repaints a few
    // small areas a second, which the plain image path sends as cheaply. A user's own
    // choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("horatell"));
    QApplication::setApplicationName(QStringLiteral("Horatell"));
    const std::unique_ptr<QTranslator> translator = translatorFor(QLocale::system());
    if (translator) {
        QCoreApplication::installTranslator(translator.get());
    }

    // Before anything opens a sound device: a second start only brings the running clock
    // forward. Should the running one end while we knock, this start takes over.
    toolkit::SingleInstance instance;
    if (!instance.claim() && (instance.askRunningCopyToShow() || !instance.claim())) {
        // Nothing of this start is left to tidy: it ends at once, without unwinding Qt's
        // D-Bus connection, which holds on to a few blocks past the end of main().
        std::fflush(nullptr);
        std::_Exit(0);
    }
    toolkit::TerminationSignals termination;

    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    toolkit::SystemTimeOfDay timeOfDay;
    // Shared with the sound thread, which may outlive the window at exit.
    auto wavePlayer = std::make_shared<sound::AlsaWavePlayer>();
    // The synthesizer is loaded with the first song: a clock nobody plays music on stays small.
    player::SynthModuleEngineFactory engines(folder, HORATELL_SYNTH_MODULE_NAME);
    // The mixer goes through the sound server: it is asked on a thread of its own, and a
    // server that fails or does not answer within 100 ms gives way to a level in memory
    // until the next song.
    volume::EmulatedMixer mixer([] { return volume::openSystemMasterVolume(); });

    ClockWindow window({timeOfDay, wavePlayer, engines, mixer, folder,
                        [] { return std::make_shared<sound::DesktopSpeech>(); }});
    QObject::connect(&instance, &toolkit::SingleInstance::anotherStartRequested, &window,
                     [&window] {
                         window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
                         window.show();
                         window.raise();
                         window.activateWindow();
                     });
    // Ends as the window's own close does: music stopped, the synthesizer released.
    QObject::connect(&termination, &toolkit::TerminationSignals::terminationRequested, &window,
                     &QWidget::close);
    window.start();
    return application.exec();
}
