#include <QApplication>

#include "AlsaWavePlayer.h"
#include "EmulatedMixer.h"
#include "FluidSynthEngineFactory.h"
#include "Horatell.h"
#include "QtEventPump.h"
#include "SystemMasterVolume.h"
#include "SystemTimeOfDay.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Horatell"));
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();

    toolkit::SystemTimeOfDay timeOfDay;
    sound::AlsaWavePlayer wavePlayer;
    player::FluidSynthEngineFactory engines(folder);
    volume::EmulatedMixer mixer(volume::openSystemMasterVolume());
    toolkit::QtEventPump pump;

    Horatell window({timeOfDay, wavePlayer, engines, mixer, pump, folder});
    window.Form_Load();
    return application.exec();
}
