#include <QApplication>

#include "AlsaWavePlayer.h"
#include "ClockWindow.h"
#include "EmulatedMixer.h"
#include "FluidSynthEngineFactory.h"
#include "QtEventPump.h"
#include "SystemMasterVolume.h"
#include "SystemTimeOfDay.h"

int main(int argc, char* argv[]) {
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
