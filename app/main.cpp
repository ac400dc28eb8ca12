#include <QApplication>

#include "AlsaWavePlayer.h"
#include "ClockWindow.h"
#include "EmulatedMixer.h"
#include "FluidSynthEngineFactory.h"
#include "QtEventPump.h"
#include "SystemMasterVolume.h"
#include "SystemTimeOfDay.h"

int main(int argc, char* argv[]) {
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
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();

    toolkit::SystemTimeOfDay timeOfDay;
    sound::AlsaWavePlayer wavePlayer;
    player::FluidSynthEngineFactory engines(folder);
    volume::EmulatedMixer mixer(volume::openSystemMasterVolume());
    toolkit::QtEventPump pump;

    ClockWindow window({timeOfDay, wavePlayer, engines, mixer, pump, folder});
    window.start();
    return application.exec();
}
