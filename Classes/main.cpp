#include "pine/App.h"

int main(int argc, char** argv) {
    pine::AppOptions options;
    std::string error;
    if (!pine::AppOptions::parse(argc, argv, options, error)) return 2;
    pine::App app(options);
    return app.run([](pine::App&) {});
}
