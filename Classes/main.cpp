#include <iostream>

#include "GameEntry.h"
#include "data/Asset_Check.h"
#include "pine/App.h"

#include "BuildCommit.h"

#ifndef TD_VERSION
#define TD_VERSION "0"
#endif
#ifndef TD_INSTALLED_ASSETS
#define TD_INSTALLED_ASSETS "../share/games/pocket-towers"
#endif

int main(int argc, char** argv) {
    pine::AppOptions options;
    // One name everywhere: window title, window class, desktop entry and the title screen.
    options.title = "Pocket Towers";
    options.windowClass = "PocketTowers";
    options.appId = "org.smallstudio.PocketTowers";
    options.version = TD_VERSION;
    options.commit = TD_COMMIT;
    // The tables and levels: a replay recorded with other ones says so.
    options.rulesFolders = {"XML"};
    // Saves made before the game had its name live here; keep finding them.
    options.saveOrganisation = "SmallStudio";
    options.saveApplication = "TowerDefense";
    options.programName = "towerdefense";
    // Beside the executable in a build folder; under share/ once installed.
    options.assetSearch = {"assets", TD_INSTALLED_ASSETS};
    options.iconFile = "Icon/Icon_64.png";
    options.helpNotes =
        "Keys:\n"
        "  Escape            back: closes a window, opens the battle menu, leaves a screen\n"
        "  Space, P          pauses and resumes a battle\n"
        "  F, Tab            the battle's speed-up on and off\n"
        "  U, S              upgrades, sells the turret whose ring is open\n"
        "  1 to 9            the entries of the open build menu\n"
        "  F11, Alt+Enter    fullscreen on and off\n"
        "  F3                the frame counter on and off\n"
        "\n"
        "Files:\n"
        "  ~/.local/share/SmallStudio/TowerDefense/\n"
        "                    the saved progress and the window's place (under $XDG_DATA_HOME\n"
        "                    when it is set)\n"
        "  /usr/share/games/pocket-towers/\n"
        "                    the game's pictures, sounds, maps and levels, as installed\n"
        "\n"
        "Exit status:\n"
        "  0                 the game was closed, or its script or replay checks passed\n"
        "  1                 it could not start (no display, no files), or a check failed\n"
        "  2                 a wrong command line, or a replay or record file it cannot use\n";
    options.requiredAssets = Asset_Check::First_Screen_Files();
    std::string message;
    switch (pine::AppOptions::parse(argc, argv, options, message)) {
        case pine::AppOptions::Outcome::Help:
        case pine::AppOptions::Outcome::Version:
            std::cout << message;
            return 0;
        case pine::AppOptions::Outcome::Error:
            std::cerr << "towerdefense: " << message << std::endl;
            return 2;
        case pine::AppOptions::Outcome::Run:
            break;
    }
    if (!options.checkAssets.empty()) return Asset_Check::Run(options.checkAssets, std::cout);
    pine::App app(options);
    return app.run(GameEntry::start);
}
