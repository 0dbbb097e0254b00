#include <iostream>

#include "GameEntry.h"
#include "pine/App.h"

int main(int argc, char** argv) {
    pine::AppOptions options;
    std::string error;
    if (!pine::AppOptions::parse(argc, argv, options, error)) {
        std::cerr << error << std::endl;
        return 2;
    }
    pine::App app(options);
    return app.run(GameEntry::start);
}
