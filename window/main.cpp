// Program start: the classic style, the six windows in their order, the main window shown centred, the event loop.
#include "dialogs/AboutBox.h"
#include "dialogs/RulesWindow.h"
#include "levelwindows/LevelCatalogue.h"
#include "levelwindows/LevelEditor.h"
#include "levelwindows/RecordEntry.h"
#include "levelwindows/RecordsWindow.h"
#include "kit/ClassicStyle.h"
#include "kit/ImageSet.h"
#include "kit/WholeScale.h"
#include "kit/WindowSystem.h"
#include "levelsfile/OpenFile.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace {

// Members are created in declaration order, which is the program's window order.
// The level editor only keeps a reference to the records window, created right after it.
struct Windows {
    brinova::MainWindow mainWindow;
    brinova::AboutBox aboutBox;
    brinova::RulesWindow rulesWindow;
    brinova::LevelEditor levelEditor{recordsWindow,
                          [this](const QString& name, int number) { mainWindow.catalogue().AddAppendedLevel(name, number); }};
    brinova::RecordsWindow recordsWindow;
    brinova::RecordEntry recordEntry{mainWindow.game(), recordsWindow};
};

}  // namespace

int main(int argc, char* argv[])
{
    // The pictures are pixel art: scale them by whole pixels only.
    const brinova::ScaleSettings desktopScale = brinova::useWholeScale();
    QApplication app(argc, argv);
    brinova::restoreScaleSettings(desktopScale);
    // Named for its desktop file, so that a Wayland compositor (the app id) and the task
    // bars find the game's icon and name there.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRINOVA_APP_ID));
    brinova::useClassicStyle();
    // Chosen once, from the platform Qt runs on.
    brinova::windowSystem();
    app.setWindowIcon(QIcon(QPixmap::fromImage(brinova::images::image(QStringLiteral("MAINICON")))));

    // While another copy of the game holds the levels file, the window goes on
    // painting and the clock on ticking; clicks wait until the file is free.
    brinova::setLockWaitHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5); });

    Windows windows;
    windows.mainWindow.setSecondaryWindows(
        {&windows.aboutBox, &windows.rulesWindow, &windows.levelEditor, &windows.recordsWindow, &windows.recordEntry});

    brinova::MainWindow& main = windows.mainWindow;
    QObject::connect(&main, &brinova::MainWindow::closed, &app, &QApplication::quit);
    main.showFirst();
    return app.exec();
}
