#include <iostream>

#include "pine/App.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"
#include "screens/PlaceholderScreen.h"

int main(int argc, char** argv) {
    pine::AppOptions options;
    std::string error;
    if (!pine::AppOptions::parse(argc, argv, options, error)) {
        std::cerr << error << std::endl;
        return 2;
    }
    pine::App app(options);
    return app.run([](pine::App&) { pine::Stage::shared().runWithScene(PlaceholderScreen::scene()); });
}
