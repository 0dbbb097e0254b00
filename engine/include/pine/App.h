#pragma once
// The application: options, SDL set-up (window or headless surface), the frame loop, and the
// script driver. The game passes a start function that builds its first scene.
//
// Options: --headless, --script FILE|-, --out DIR, --window WxH, --save-dir DIR, --assets DIR,
// --fullscreen, --show-fps.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pine/FrameTimes.h"
#include "pine/Geometry.h"

namespace pine {

class Renderer;
class ScriptDriver;

struct AppOptions {
    bool headless = false;
    bool fullscreen = false;
    bool showFps = false;  // the frame counter at the top-left (F3 toggles it in the window)
    std::string script;    // empty: interactive; "-": standard input
    Size window{1200.0f, 720.0f};
    std::filesystem::path saveDir;   // empty: the user's data folder
    std::filesystem::path assetDir;  // empty: "assets" beside the executable
    std::filesystem::path outDir;    // a script's screenshots and dumps; empty: the current folder
    std::string title = "Tower Defense";
    std::string storeFile = "progress.sqlite";

    // Parses argv; on a bad option returns false and sets `error`.
    static bool parse(int argc, char** argv, AppOptions& out, std::string& error);
};

class App {
  public:
    using StartFn = std::function<void(App&)>;

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Sets up SDL, the store and audio, calls start, then runs the loop (or the script) until the
    // game ends. Returns the process exit code.
    int run(const StartFn& start);

    const AppOptions& options() const { return options_; }
    // The script driver, for the game to add commands and dump fields before run() starts it.
    ScriptDriver& driver();

    // Draws the running scene (and the frame counter when shown) without presenting it.
    void drawFrame();
    // The times of the frames run in the window, or drawn by the driver while it logs them.
    FrameTimes& frameTimes() { return frameTimes_; }
    bool isFpsShown() const { return showFps_; }
    void setFpsShown(bool shown) { showFps_ = shown; }

    // Draws the running scene into the offscreen surface and writes it as PNG.
    bool screenshot(const std::filesystem::path& file);
    // The renderer, once run() has opened the display.
    Renderer* renderer();

    // Called when the application goes to the background and comes back (the frame loop is
    // stopped meanwhile).
    std::function<void()> onBackground;
    std::function<void()> onForeground;

  private:
    bool initVideo();
    // Without a GPU: the frame we compose, sized to the game's place in the real window.
    bool makeSoftFrame();
    // Shows the drawn frame in the window.
    void present();
    int runInteractive();
    void handleEvents(bool& quit);
    void toggleFullscreen();

    AppOptions options_;
    FrameTimes frameTimes_;
    bool showFps_ = false;
    std::unique_ptr<ScriptDriver> driver_;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
};

}  // namespace pine
