#pragma once
// The application: options, SDL set-up (window or headless surface), the frame loop, and the
// script driver. The game passes a start function that builds its first scene.
//
// Options: see AppOptions.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pine/AppOptions.h"
#include "pine/FrameTimes.h"
#include "pine/Geometry.h"

namespace pine {

class Recorder;
class Renderer;
class ScriptDriver;

class App {
  public:
    using StartFn = std::function<void(App&)>;

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Sets up SDL, the store and audio, calls start, then runs the loop (or the script) until the
    // game ends. Returns the process exit code: 0, 1 when it cannot start (no asset folder, no
    // display) or a script failed.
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
    // Draws the running scene and reads one pixel at a point in window units (origin
    // bottom-left); nothing outside the frame or before run() has opened the display.
    std::optional<Color4> pixelAt(Vec2 window);
    // The renderer, once run() has opened the display.
    Renderer* renderer();

    // Called when the application goes to the background and comes back (the frame loop is
    // stopped meanwhile).
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    // Called when the window loses the keyboard focus (or is minimised), after the layers are
    // told, and when it gets it back, before them.
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
    // What the window does on a focus change (the script driver calls it too); repeats of the
    // same state are ignored.
    void setFocused(bool focused);
    // The game's key figures at the end of a recording, as words KEY=VALUE
    // ("hero_life=10 gold=300 stars=3 won=1"); a replay's end must say the same.
    std::function<std::string()> replaySummary;
    // The state hash a recording writes and a replay checks (StateHash::ofStage of the dump).
    std::uint64_t stateHash() const;
    // Ends a --record file now with its end line, as the end of the run would; nothing after is
    // recorded. A page in the browser never ends otherwise.
    void finishRecording() { stopRecording(); }

  private:
    bool findAssets();
    bool checkDisplay();
    bool initVideo();
    // Without a GPU: the frame we compose, sized to the game's place in the real window.
    bool makeSoftFrame();
    // Shows the drawn frame in the window.
    void present();
    void setIcon();
    void guardWindow();
    void placeWindow(int& x, int& y, int& w, int& h);
    void rememberWindow();
    void saveWindow();
    int runInteractive();
    // The window's loop clock: the time of the last frame and the time not yet stepped.
    struct LoopClock {
        std::uint64_t last = 0;
        double pending = 0.0;
        bool quit = false;
    };
    enum class Frame { Drawn, Paused, Ended };
    // One frame of the window: events, the steps due by the clock, drawing. `scripted`, when
    // given, is asked first with the steps due: true when it ran this frame's steps itself.
    Frame runFrame(LoopClock& clock, const std::function<bool(int due)>& scripted);
    // --record: the file begun, the Stage and the driver wired to it. False when it cannot be
    // written (said on standard error).
    bool startRecording();
    void stopRecording();
    // --replay: the save folder (a fresh temporary one unless --save-dir), then the progress,
    // seed and clock the recording started from.
    bool prepareReplaySave(std::filesystem::path& saveDir);
    void restoreReplayStart();
    int runReplay();
    // Without input: only closing the window (false) and its size changes.
    bool pollReplayWindow();
    void handleEvents(bool& quit);
    void toggleFullscreen();
    void setFullscreen(bool on);

    AppOptions options_;
    FrameTimes frameTimes_;
    bool showFps_ = false;
    std::unique_ptr<ScriptDriver> driver_;
    std::unique_ptr<Recorder> recorder_;
    std::filesystem::path tempSaveDir_;  // a replay's own save folder, removed at the end
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
};

}  // namespace pine
