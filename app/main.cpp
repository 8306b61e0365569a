// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "platform/controls/diagnostics.h"
#include "platform/controls/startupguard.h"
#include "platform/controls/tapplication.h"
#include "platform/controls/timage.h"
#include "platform/startup/fontconfigpreload.h"
#include "ui/board/tform1.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char *argv[])
{
    startupguard::fitToLimits();
#ifdef Q_OS_UNIX
    // A launcher or a closed terminal may leave stderr a pipe no one reads; a message
    // written there must fail, not end the board and its game.
    std::signal(SIGPIPE, SIG_IGN);
    // The board's life is its window. A terminal that started it hangs up as it closes, and
    // its shell passes that on; a background board writing to a terminal set to stop such
    // writers would stop, window and all. Logging out still ends the board: its display goes.
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTTOU, SIG_IGN);
#endif
    diagnostics::start();
    startupguard::checkScaleSetting();
    // Begun before the application object, so that it overlaps Qt's loading its platform
    // plugin and connecting to the display.
    FontConfigPreload fontConfig;

    // The board takes no command line: Qt is given the program's name and nothing else.
    char fallbackName[] = "pellimar";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;

#ifdef Q_OS_WIN
    // Held until the process ends. The installer and the uninstaller look for it before they
    // replace or remove the program's files, which Windows keeps while the board runs.
    CreateMutexW(nullptr, FALSE, L"Global\\Pellimar-Board");
#endif

    TApplication application(qtArgc, qtArgv);
    startupguard::checkScreen();
    application.setTitle(QStringLiteral("Pellimar"));
    // Wayland task bars find the name and icon through the desktop entry of this name.
    application.setDesktopFileName(QStringLiteral(PELLIMAR_APP_ID));
    application.setWindowIcon(loadPicture(QStringLiteral(":/assets/icon.png")));
    // The board measures its first text as it is built.
    fontConfig.wait();
    application.createForm(Form1);
    startupguard::checkBoardSize(*Form1);
    // About is made when Help > About first asks for it, so the board paints sooner.
    return application.run();
}
