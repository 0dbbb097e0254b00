#include <iostream>

#include "GameEntry.h"
#include "data/Asset_Check.h"
#include "pine/App.h"

#include "BuildCommit.h"

#ifndef TD_VERSION
#define TD_VERSION "0"
#endif
#ifndef TD_INSTALLED_ASSETS
#define TD_INSTALLED_ASSETS "../share/towerdefense/assets"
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
