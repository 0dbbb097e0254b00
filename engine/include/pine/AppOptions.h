#pragma once
// The command line of the application and what the game fixes before parsing it (name,
// version, where installed assets live).
//
// Options: --headless, --script FILE|-, --out DIR, --window WxH, --save-dir DIR, --assets DIR,
// --fullscreen, --show-fps, --record FILE, --replay FILE, --show, --help, --version.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pine/Geometry.h"

namespace pine {

class ReplayFile;

struct AppOptions {
    // The window the game sees, in window units.
    static constexpr int kMinWidth = 160, kMaxWidth = 8192;
    static constexpr int kMinHeight = 96, kMaxHeight = 8192;

    bool headless = false;
    bool fullscreen = false;
    bool showFps = false;    // the frame counter at the top-left (F3 switches it in the window)
    std::string script;      // empty: interactive; "-": standard input
    std::string scriptText;  // the script's commands, read by parse
    Size window{1200.0f, 720.0f};
    // --window or --fullscreen was given: the remembered window placement is not used.
    bool windowGiven = false;
    std::filesystem::path saveDir;   // empty: the user's data folder
    std::filesystem::path assetDir;  // empty: the first folder of assetSearch that exists
    std::filesystem::path outDir;    // a script's screenshots and dumps; empty: the current folder
    // Asset folders tried in order, relative to the executable's folder.
    std::vector<std::filesystem::path> assetSearch{"assets"};
    // Asset paths an asset folder must hold to be the game's (what the first screen shows).
    std::vector<std::string> requiredAssets;
    std::filesystem::path checkAssets;  // --check-assets: the folder to check instead of playing
    std::string title = "Game";         // window title and the name in messages
    std::string windowClass = "Game";   // X11 WM_CLASS, the desktop entry's StartupWMClass
    std::string appId = "game";         // Wayland app id: the desktop entry's file name
    std::string iconFile;               // asset path of the window icon; empty: none
    std::string version = "0";
    std::string commit;  // the source the build was made from; empty: unknown
    // Asset folders whose files are the rules (tables, levels): a replay notes their hash.
    std::vector<std::string> rulesFolders;
    std::filesystem::path record;  // --record: where the run's replay is written
    // --replay: the file (read and checked by parse) and its name; the window size comes from it
    // and the run is headless unless --show asks for the window.
    std::shared_ptr<const ReplayFile> replay;
    std::string replayName;
    bool replayShown = false;
    // The user's data folder is <data home>/<organisation>/<application>.
    std::string saveOrganisation = "Game";
    std::string saveApplication = "Game";
    std::string programName = "game";  // in the usage line when argv[0] is missing
    // The game's own part of --help after the options (keys, files, exit status); the manual
    // page is made from the whole text.
    std::string helpNotes;
    std::string storeFile = "progress.sqlite";
    std::string windowFile = "window.ini";  // the remembered window, in the save folder

    enum class Outcome {
        Run,      // start the game
        Help,     // print `message` (the usage) to standard output, exit 0
        Version,  // print `message` to standard output, exit 0
        Error,    // print `message` to standard error, exit 2
    };
    // Parses argv into `out`. Every value is checked here, so that a bad one stops the program
    // before anything starts.
    static Outcome parse(int argc, char** argv, AppOptions& out, std::string& message);
    std::string usage(const std::string& program) const;
    // The version and the commit (and "web" in the browser), as a replay names its build.
    std::string build() const {
#ifdef __EMSCRIPTEN__
        constexpr const char* kPlatform = " web";
#else
        constexpr const char* kPlatform = "";
#endif
        return version + " " + (commit.empty() ? "unknown" : commit) + kPlatform;
    }
};

// "WxH" with plain digits and sizes inside the limits above; false otherwise.
bool parseWindowSize(const std::string& text, Size& out);

}  // namespace pine
