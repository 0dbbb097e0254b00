#include "pine/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "QuietStderr.h"
#include "X11Guard.h"
#include "pine/Assets.h"
#include "pine/Audio.h"
#include "pine/FpsOverlay.h"
#include "pine/FrameCache.h"
#include "pine/FramePacer.h"
#include "pine/Log.h"
#include "pine/MessageBox.h"
#include "pine/Recorder.h"
#include "pine/Renderer.h"
#include "pine/ReplayFile.h"
#include "pine/Replayer.h"
#include "pine/ScriptDriver.h"
#include "pine/SoftCompositor.h"
#include "pine/Stage.h"
#include "pine/StateHash.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"
#include "pine/WindowPlacement.h"

#ifdef __EMSCRIPTEN__
#include "web/WebBridge.h"
#include "web/WebMainLoop.h"
#include "web/WebPage.h"
#include "web/WebStorage.h"
#endif

namespace pine {

namespace {
// A stall (debugger, slow disk) must never teleport the game: at most this many steps per frame.
constexpr int kMaxStepsPerFrame = 4;
}  // namespace

struct App::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* offscreen = nullptr;  // headless target
    // Without a GPU the frame is composed in software into `frame` and shown through `stream`.
    SDL_Surface* frame = nullptr;
    SDL_Texture* stream = nullptr;
    std::unique_ptr<Renderer> pine;
    bool fullscreen = false;
    // Fullscreen sized by hand: X11 without a window manager.
    bool bareFullscreen = false;
    bool minimized = false;
    bool focused = true;
    // A frame drawn since the last present (or the window asked to be drawn again), and what of
    // it changed: all of it, or the rectangles in `damage`.
    bool framePending = true;
    bool presentWhole = true;
    std::vector<SDL_Rect> damage;
    // The last windowed place and size, saved for the next run.
    std::optional<WindowPlacement> placement;
    // Stays empty in a headless run; saveWindow() then writes nothing.
    std::filesystem::path placementFile;
};

namespace {

// A variable set to an empty string counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool invisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// An OpenGL renderer whose OpenGL is a software rasteriser.
bool isSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The six-letter prefix also lets SDL's "opengles" and "opengles2" renderers through.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    // glGetString needs a current context.
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    void* address = SDL_GL_GetProcAddress("glGetString");
    if (!address) return false;
    GetString getString = nullptr;
    // The pointer's bytes are copied because the C++ standard does not guarantee a cast from void*
    // to a function pointer.
    std::memcpy(&getString, &address, sizeof getString);
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// Whether an OpenGL here could be drawn by a GPU at all: Mesa drives GPUs through /dev/dri and
// NVIDIA's driver through /dev/nvidia*, WSL's through /dev/dxg. Without any of them (a virtual
// machine, a container, a headless server under Xvfb), or with Mesa told to draw in software,
// the only OpenGL is a software rasteriser, and probing it costs the start some 150 ms.
bool mayHaveGpu() {
    const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (soft && *soft && std::strcmp(soft, "0") != 0) return false;
    std::error_code ec;
    for (const char* device : {"/dev/nvidia0", "/dev/dxg"})
        if (std::filesystem::exists(device, ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace

// showFps_ is read from options_, as the parameter has already been moved from.
App::App(AppOptions options)
    : options_(std::move(options)), showFps_(options_.showFps), sdl_(std::make_unique<Sdl>()) {
    driver_ = std::make_unique<ScriptDriver>(*this);
}

App::~App() {
    stopRecording();
    Stage::shared().reset();
    FrameCache::shared().clear();
    TextureCache::shared().shutdown();
    TextureCache::shared().setRenderer(nullptr);
    Audio::shutdown();
    // A clean exit: the journal is folded in and the last-good copy renewed.
    Store::closeShared();
    Store::setNoticeHandler(nullptr);
    sdl_->pine.reset();
    if (sdl_->stream) SDL_DestroyTexture(sdl_->stream);
    if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
    if (sdl_->frame) SDL_FreeSurface(sdl_->frame);
    if (sdl_->offscreen) SDL_FreeSurface(sdl_->offscreen);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    X11Guard::uninstall();
    IMG_Quit();
    SDL_Quit();
    if (!tempSaveDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempSaveDir_, ec);
    }
}

std::uint64_t App::stateHash() const {
    return StateHash::ofStage(driver_->stateDump());
}

// Fills in the header, then hooks a Recorder to the stage's input and steps and to the driver's
// state commands. It must run after the store is open and before the game starts, since the header
// holds the values and seed a replay begins from. Returns false, with nothing hooked, when the
// file cannot be written.
bool App::startRecording() {
    ReplayFile header;
    header.build = options_.build();
    header.rules = StateHash::ofAssetFolders(options_.rulesFolders);
    header.window = options_.window;
    header.mode = options_.headless ? "headless" : "window";
    // The clock the game seeds from stands still for the run, so that the replay seeds alike.
    header.seed = ScriptDriver::fixedClock().value_or(static_cast<long>(std::time(nullptr)));
    ScriptDriver::seed(header.seed);
    for (const auto& [key, value] : Store::shared().values()) header.store.emplace_back(key, value);
    recorder_ = std::make_unique<Recorder>(
        options_.record, header, [this] { return stateHash(); },
        [this] { return replaySummary ? replaySummary() : std::string(); });
    if (!recorder_->ok()) {
        logError("cannot write the recording " + options_.record.string() + ": " + std::strerror(errno));
        recorder_.reset();
        return false;
    }
    // The observers keep this bare pointer, so stopRecording() has to unhook them before it
    // destroys the recorder.
    Recorder* r = recorder_.get();
    Stage::shared().setInputObserver([r](const InputEvent& e) { r->input(e); });
    Stage::shared().setStepObserver([r] { r->stepped(); });
    driver_->onStateCommand = [r](const std::vector<std::string>& words) { r->stateCommand(words); };
    return true;
}

// Does nothing without a recorder, so run() and the destructor can both call it.
void App::stopRecording() {
    if (!recorder_) return;
    recorder_->finish();
    Stage::shared().setInputObserver(nullptr);
    Stage::shared().setStepObserver(nullptr);
    driver_->onStateCommand = nullptr;
    recorder_.reset();
}

// Finds a folder for the replay's store, so that the player's own progress is neither read nor
// changed. A given folder is refused if it already holds a store file; with none given, a
// temporary one is made.
bool App::prepareReplaySave(std::filesystem::path& saveDir) {
    std::error_code ec;
    if (!options_.saveDir.empty()) {
        saveDir = options_.saveDir;
        if (std::filesystem::exists(saveDir / options_.storeFile, ec)) {
            logError(saveDir.string() +
                     " already holds progress; a replay starts from the progress it recorded: give an empty "
                     "or new --save-dir");
            return false;
        }
        return true;
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "td-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` is the folder's real name afterwards.
    if (!::mkdtemp(pattern.data())) {
        logError("cannot make a save folder for the replay: " + std::string(std::strerror(errno)));
        return false;
    }
    // Remembering it in tempSaveDir_ makes the destructor delete it; a folder given in the options
    // is left alone.
    saveDir = tempSaveDir_ = pattern;
    return true;
}

// Needs the open store, and has to run before the start function so that the game starts from the
// recorded values and seed.
void App::restoreReplayStart() {
    Store& store = Store::shared();
    // Values outside int are pinned to its limits, not wrapped: 3000000000 is stored as
    // 2147483647.
    for (const auto& [key, value] : options_.replay->store)
        store.setInt(key, static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)));
    if (!options_.replay->store.empty()) store.flush();
    ScriptDriver::seed(options_.replay->seed);
}

ScriptDriver& App::driver() {
    return *driver_;
}

bool App::findAssets() {
    std::error_code ec;
    if (!options_.assetDir.empty()) {
        if (!std::filesystem::is_directory(options_.assetDir, ec)) {
            logError("the asset folder " + options_.assetDir.string() + " does not exist");
            return false;
        }
        Assets::setRoot(options_.assetDir);
        // The source folder or an empty one would start a black screen of placeholders.
        std::string missing;
        for (const std::string& file : options_.requiredAssets)
            if (!Assets::exists(file)) missing += (missing.empty() ? "" : ", ") + file;
        if (!missing.empty()) {
            logError("the asset folder " + options_.assetDir.string() + " does not hold the game's files (" +
                     missing + " missing); give the built assets folder");
            return false;
        }
        return true;
    }
    std::string tried;
    for (const auto& relative : options_.assetSearch) {
        const auto dir = (Assets::executableDir() / relative).lexically_normal();
        if (std::filesystem::is_directory(dir, ec)) {
            Assets::setRoot(dir);
            return true;
        }
        tried += (tried.empty() ? "" : ", ") + dir.string();
    }
    logError("no asset folder (looked in " + tried + "); give one with --assets DIR");
    return false;
}

// Without a display SDL would fall back to an invisible window that nobody can close.
bool App::checkDisplay() {
#ifdef __EMSCRIPTEN__
    // The page's canvas.
    return true;
#endif
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = wanted && *wanted && !invisibleDriver(wanted);
    if (!chosen && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        logError("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); --headless runs without one");
        return false;
    }
    return true;
}

void App::placeWindow(int& x, int& y, int& w, int& h) {
    x = y = SDL_WINDOWPOS_CENTERED;
    w = static_cast<int>(options_.window.width);
    h = static_cast<int>(options_.window.height);
    if (!options_.windowGiven) {
        if (auto p = WindowPlacement::load(sdl_->placementFile)) {
            sdl_->placement = p;
            w = p->rect.w;
            h = p->rect.h;
            sdl_->fullscreen = p->fullscreen;
            // A window left on a screen that is gone now starts centred.
            for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
                SDL_Rect b{};
                if (SDL_GetDisplayUsableBounds(d, &b) == 0 && reachable(p->rect, {b.x, b.y, b.w, b.h})) {
                    x = p->rect.x;
                    y = p->rect.y;
                    break;
                }
            }
        }
    }
#ifndef __EMSCRIPTEN__  // in the browser the page fits the canvas: it keeps the game's size
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Room for the title bar and frame the window manager adds.
        constexpr int kFrame = 40;
        const ScreenRect fit =
            fitSize(w, h, {usable.x, usable.y, usable.w, std::max(1, usable.h - kFrame)},
                    static_cast<int>(options_.window.width), static_cast<int>(options_.window.height));
        if (fit.w != w || fit.h != h) {
            w = fit.w;
            h = fit.h;
            x = y = SDL_WINDOWPOS_CENTERED;
        }
    }
#endif
}

// The windowed place and size, whenever the window moves or resizes outside fullscreen.
void App::rememberWindow() {
    if (!sdl_->window || sdl_->fullscreen) return;
    const Uint32 flags = SDL_GetWindowFlags(sdl_->window);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    WindowPlacement p;
    SDL_GetWindowPosition(sdl_->window, &p.rect.x, &p.rect.y);
    SDL_GetWindowSize(sdl_->window, &p.rect.w, &p.rect.h);
    // SDL reports where the inside of the window is, but a window manager places the outside
    // (title bar and frame) where a new window asks to be: keep the outside, or the window
    // creeps by its frame at every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(sdl_->window, &top, &left, nullptr, nullptr) == 0) {
        p.rect.x -= left;
        p.rect.y -= top;
    }
    sdl_->placement = p;
}

// Takes the latest windowed rectangle first. In fullscreen the earlier rectangle stays, and the
// flag written with it makes the next run open fullscreen.
void App::saveWindow() {
    if (!sdl_->window || sdl_->placementFile.empty()) return;
    rememberWindow();
    WindowPlacement p = sdl_->placement.value_or(WindowPlacement{});
    if (!sdl_->placement) SDL_GetWindowSize(sdl_->window, &p.rect.w, &p.rect.h);
    p.fullscreen = sdl_->fullscreen;
    if (!p.save(sdl_->placementFile))
        logWarning("cannot save the window's place in " + sdl_->placementFile.string());
}

// Under X11 a window destroyed by another program must end the game as a close does, with
// its progress and window place saved, not through Xlib's exit.
void App::guardWindow() {
    rememberWindow();
    const bool x11 = X11Guard::installFor(sdl_->window, [this] {
        // The display is gone: only what needs no call to it.
        Store::shared().checkpoint();
        if (sdl_->placement && !sdl_->placementFile.empty()) {
            WindowPlacement p = *sdl_->placement;
            p.fullscreen = sdl_->fullscreen;
            p.save(sdl_->placementFile);
        }
    });
    if (!x11) return;
    sdl_->bareFullscreen = !X11Guard::windowManagerRuns();
}

// Acts only on a change: minimising can bring both a focus-lost and a minimised event, and the
// second must not run the hooks again.
void App::setFocused(bool focused) {
    if (sdl_->focused == focused) return;
    sdl_->focused = focused;
    // The game's hooks (sound) come last on the way out and first on the way back, so that
    // what the layers do on losing the focus is held with the rest.
    if (focused) {
        if (onFocusGained) onFocusGained();
        Stage::shared().focusChanged(true);
    } else {
        // The player may never come back: nothing should live only in the journal.
        Store::shared().checkpoint();
        Stage::shared().focusChanged(false);
        if (onFocusLost) onFocusLost();
    }
}

// The icon is optional: a missing or unreadable file costs a warning, and the window opens without
// it.
void App::setIcon() {
    if (options_.iconFile.empty()) return;
    const auto file = Assets::resolve(options_.iconFile);
    SDL_Surface* icon = file ? IMG_Load(file->c_str()) : nullptr;
    if (!icon) {
        logWarning("no window icon " + options_.iconFile);
        return;
    }
    // SDL makes its own copy, so the surface can be freed right after.
    SDL_SetWindowIcon(sdl_->window, icon);
    SDL_FreeSurface(icon);
}

bool App::initVideo() {
    const int w = static_cast<int>(options_.window.width);
    const int h = static_cast<int>(options_.window.height);
    TextureCache& textures = TextureCache::shared();
    // A recording or a replay in the window loads its pictures at the same steps as headless.
    textures.setDeterministic(options_.headless || !options_.record.empty() || options_.replay);
    textures.setLazy(true);
    if (options_.headless) {
        // Composed by our own software drawing straight into the offscreen picture.
        sdl_->offscreen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!sdl_->offscreen) return false;
        sdl_->pine = std::make_unique<Renderer>(sdl_->offscreen, options_.window);
        textures.setKeepPixels(true);
        textures.setRenderer(nullptr);
        return true;
    } else {
        sdl_->fullscreen = options_.fullscreen;
        int x = 0, y = 0, ww = w, wh = h;
        placeWindow(x, y, ww, wh);
#ifdef __EMSCRIPTEN__
        // The canvas keeps the game's size; the page scales and letterboxes it.
        Uint32 flags = 0;
        sdl_->fullscreen = false;
#else
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        const bool fullscreen = sdl_->fullscreen;
        sdl_->fullscreen = false;
        sdl_->window = SDL_CreateWindow(options_.title.c_str(), x, y, ww, wh, flags);
        if (!sdl_->window) return false;
        if (invisibleDriver(SDL_GetCurrentVideoDriver())) {
            SDL_SetError("no display to show a window on (video driver %s)", SDL_GetCurrentVideoDriver());
            return false;
        }
        setIcon();
        guardWindow();
        // A GPU renderer first; SDL's software one only shows what we compose. OpenGL drawn by
        // the CPU (Mesa's llvmpipe, the usual "GPU" of a virtual machine) costs far more than our
        // own compositing, so it counts as no GPU. SDL's software renderer then shows our frames
        // through the plain window surface, not through yet another software OpenGL context.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef __EMSCRIPTEN__
        // The same rule in the browser, decided before any WebGL context exists: a canvas that
        // has had one cannot show the software renderer's frames.
        const bool tryGpu = envSet("SDL_RENDER_DRIVER") || WebPage::hasGpuWebGl();
#else
        const bool tryGpu = envSet("SDL_RENDER_DRIVER") || mayHaveGpu();
#endif
        // A renderer the player chose (SDL_RENDER_DRIVER) is kept whatever it is.
        if (tryGpu)
            sdl_->renderer =
                SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (sdl_->renderer && !envSet("SDL_RENDER_DRIVER") && isSoftwareGl(sdl_->renderer)) {
            logInfo("OpenGL is drawn in software here: the game composes its frames itself");
            SDL_DestroyRenderer(sdl_->renderer);
            sdl_->renderer = nullptr;
        }
        if (!sdl_->renderer) sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
        // The game always sees the same window; the real one is letterboxed around it.
        if (sdl_->renderer) SDL_RenderSetLogicalSize(sdl_->renderer, w, h);
        // The renderer may have made the window anew.
        X11Guard::setWindowOf(sdl_->window);
        // Opened windowed, then made fullscreen the way this desktop allows.
        if (fullscreen) setFullscreen(true);
    }
    if (!sdl_->renderer) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_->renderer, &info);
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        textures.setKeepPixels(true);
        textures.setRenderer(nullptr);
        return makeSoftFrame();
    }
    SDL_SetRenderDrawBlendMode(sdl_->renderer, SDL_BLENDMODE_BLEND);
    sdl_->pine = std::make_unique<Renderer>(sdl_->renderer, options_.window);
    textures.setRenderer(sdl_->renderer);
    return true;
}

bool App::makeSoftFrame() {
    // Composed at the size the letterboxed game has in the real window, so that showing it is a
    // plain copy and every picture is resampled once to that size (again after a resize).
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl_->renderer, &outW, &outH);
    const float fit = std::min(static_cast<float>(outW) / options_.window.width,
                               static_cast<float>(outH) / options_.window.height);
    const int w = std::max(1, static_cast<int>(std::lround(options_.window.width * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(options_.window.height * fit)));
    if (sdl_->frame && sdl_->frame->w == w && sdl_->frame->h == h) return true;
    sdl_->pine.reset();
    if (sdl_->stream) SDL_DestroyTexture(sdl_->stream);
    if (sdl_->frame) SDL_FreeSurface(sdl_->frame);
    sdl_->frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_->stream =
        SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!sdl_->frame || !sdl_->stream) return false;
    sdl_->pine = std::make_unique<Renderer>(sdl_->frame, options_.window);
    // Only we write to the frame: a frame repeating the one before is neither drawn nor shown.
    sdl_->pine->compositor()->setSkipUnchanged(true);
    sdl_->framePending = sdl_->presentWhole = true;
    return true;
}

void App::present() {
    if (!sdl_->framePending) return;
    sdl_->framePending = false;
    // Where the frame has the game's own size its pixels are the window's: only what changed is
    // copied on.
    const bool partial = sdl_->stream && !sdl_->presentWhole &&
                         static_cast<float>(sdl_->frame->w) == options_.window.width &&
                         static_cast<float>(sdl_->frame->h) == options_.window.height;
    if (partial) {
        for (const SDL_Rect& r : sdl_->damage) {
            const auto* at = static_cast<const Uint8*>(sdl_->frame->pixels) +
                             static_cast<std::ptrdiff_t>(r.y) * sdl_->frame->pitch +
                             static_cast<std::ptrdiff_t>(r.x) * 4;
            SDL_UpdateTexture(sdl_->stream, &r, at, sdl_->frame->pitch);
            SDL_RenderCopy(sdl_->renderer, sdl_->stream, &r, &r);
        }
    } else if (sdl_->stream) {
        SDL_UpdateTexture(sdl_->stream, nullptr, sdl_->frame->pixels, sdl_->frame->pitch);
        SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl_->renderer);
        SDL_RenderCopy(sdl_->renderer, sdl_->stream, nullptr, nullptr);
    }
    sdl_->presentWhole = false;
    sdl_->damage.clear();
    SDL_RenderPresent(sdl_->renderer);
}

int App::run(const StartFn& start) {
    if (!findAssets()) return 1;
    if (options_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    } else if (!checkDisplay()) {
        return 1;
    } else if (!envSet("SDL_VIDEODRIVER") && SDL_strcmp(SDL_GetPlatform(), "Emscripten") != 0) {
        // Only the display that is there: probing the other one prints library noise.
        if (!envSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (!envSet("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_APP_NAME, options_.title.c_str());
    // SDL reads the window class from the environment only; the user's own setting wins.
    setenv("SDL_VIDEO_X11_WMCLASS", options_.windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.appId.c_str(), 0);
#ifdef __EMSCRIPTEN__
    WebPage::passBrowserKeys();
#endif
    const Uint32 subsystems = options_.headless ? SDL_INIT_TIMER : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    int started = 0;
    {
        // The display libraries print their own complaints; the failure is said below, once.
        QuietStderr quiet;
        started = SDL_Init(subsystems);
    }
    if (started != 0) {
        if (options_.headless) {
            logError(std::string("SDL failed to start: ") + SDL_GetError());
        } else {
            const char* x = std::getenv("DISPLAY");
            const char* wl = std::getenv("WAYLAND_DISPLAY");
            const std::string where = x && *x ? std::string(" ") + x : wl && *wl ? std::string(" ") + wl : "";
            logError("cannot open the display" + where + " (" + SDL_GetError() + ")");
        }
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    std::filesystem::path saveDir = options_.saveDir;
    if (options_.replay) {
        if (!prepareReplaySave(saveDir)) return 2;
    } else if (saveDir.empty()) {
        if (char* pref =
                SDL_GetPrefPath(options_.saveOrganisation.c_str(), options_.saveApplication.c_str())) {
            saveDir = pref;
            SDL_free(pref);
        } else {
            saveDir = ".";
        }
    }
    setMessageBoxHeadless(options_.headless);
    // What the store has to tell the player waits for the window, so the box stands over it.
    struct Notices {
        bool windowOpen = false;
        std::vector<std::pair<std::string, std::string>> waiting;
    };
    auto notices = std::make_shared<Notices>();
    Store::setNoticeHandler([notices](const std::string& title, const std::string& text) {
        if (notices->windowOpen)
            showMessageBox(title, text);
        else
            notices->waiting.emplace_back(title, text);
    });
#ifdef __EMSCRIPTEN__
    // The page's size is the page's: no window place to keep.
    std::string webNotice;
    Store::openShared(WebStorage::open(saveDir / options_.storeFile, webNotice));
    if (!webNotice.empty()) notices->waiting.emplace_back("Progress", webNotice);
#else
    Store::openShared(saveDir / options_.storeFile);
    if (!options_.headless) sdl_->placementFile = saveDir / options_.windowFile;
#endif

    if (!initVideo()) {
        logError(std::string("cannot open the display: ") + SDL_GetError());
        return 1;
    }
    Audio::init(!options_.headless);
    Stage::shared().setWindowSize(options_.window);
    if (options_.replay) restoreReplayStart();
    if (!options_.record.empty() && !startRecording()) return 2;
    start(*this);
    // Over the first screen, drawn, rather than over an empty window.
    if (!options_.headless && !notices->waiting.empty()) {
        Stage::shared().render(*sdl_->pine);
        SDL_RenderPresent(sdl_->renderer);
    }
    notices->windowOpen = true;
    for (const auto& [title, text] : notices->waiting) showMessageBox(title, text);

    if (options_.replay) return runReplay();
    if (!options_.script.empty()) {
        driver_->setOutputFolder(options_.outDir);
        std::istringstream in(options_.scriptText);
        const int rc = driver_->run(in, options_.script == "-" ? "<stdin>" : options_.script);
        stopRecording();
        saveWindow();
        return rc;
    }
    if (options_.headless) {
        // Without a script a headless run plays until the game ends, at most ten minutes of game time.
        for (int i = 0; i < 60 * 600 && !Stage::shared().isEndRequested(); ++i) Stage::shared().step();
        stopRecording();
        return 0;
    }
    const int rc = runInteractive();
    stopRecording();
    saveWindow();
    return rc;
}

bool App::pollReplayWindow() {
    SDL_Event e;
    if (X11Guard::windowGone()) return false;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            sdl_->framePending = sdl_->presentWhole = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && sdl_->stream &&
            !makeSoftFrame())
            logError("cannot make the frame for the new window size");
    }
    return true;
}

int App::runReplay() {
    const Replayer::Build here{options_.build(), StateHash::ofAssetFolders(options_.rulesFolders)};
    Replayer replay(
        *this, *options_.replay, options_.replayName, here, [this] { return stateHash(); },
        [this] { return replaySummary ? replaySummary() : std::string(); });
    if (options_.headless) {
        while (replay.advance() == Replayer::State::Running) {
        }
    } else {
        // At the game's own pace, as it was played; the player's input plays no part.
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double pending = 0.0;
        FramePacer pacer;
        while (replay.state() == Replayer::State::Running) {
            if (!pollReplayWindow()) {
                std::cout << options_.replayName << ": stopped at step " << Stage::shared().stepCount()
                          << " of " << replay.lastStep() << " (the window was closed); it matched so far"
                          << std::endl;
                return 0;
            }
            // Timed as the interactive loop's frames, for --show-fps.
            frameTimes_.beginFrame();
            const Uint64 now = SDL_GetPerformanceCounter();
            pending += static_cast<double>(now - last) / frequency;
            last = now;
            for (int steps = 0; pending >= kStepSeconds && steps < kMaxStepsPerFrame; ++steps) {
                if (replay.advance() != Replayer::State::Running) break;
                pending -= kStepSeconds;
            }
            if (pending > kStepSeconds * kMaxStepsPerFrame) pending = 0.0;
            frameTimes_.stepDone();
            drawFrame();
            present();
            frameTimes_.drawDone();
            frameTimes_.endFrame();
            frameTimes_.keepLast(600);
            pacer.wait();
        }
    }
    if (replay.state() == Replayer::State::Matched) {
        std::cout << replay.message() << std::endl;
        return 0;
    }
    std::cerr << replay.message() << std::endl;
    return 1;
}

void App::toggleFullscreen() {
    setFullscreen(!sdl_->fullscreen);
}

void App::setFullscreen(bool on) {
    rememberWindow();
    sdl_->fullscreen = on;
    if (!sdl_->bareFullscreen) {
        SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // No window manager to ask: a borderless window over the whole screen, and back to the
    // windowed place and size.
    if (on) {
        SDL_Rect screen{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(sdl_->window));
        if (SDL_GetDisplayBounds(display, &screen) != 0) return;
        SDL_SetWindowBordered(sdl_->window, SDL_FALSE);
        SDL_SetWindowSize(sdl_->window, screen.w, screen.h);
        SDL_SetWindowPosition(sdl_->window, screen.x, screen.y);
    } else {
        const WindowPlacement p = sdl_->placement.value_or(WindowPlacement{
            {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(options_.window.width),
             static_cast<int>(options_.window.height)},
            false});
        SDL_SetWindowSize(sdl_->window, p.rect.w, p.rect.h);
        SDL_SetWindowPosition(sdl_->window, p.rect.x, p.rect.y);
        SDL_SetWindowBordered(sdl_->window, SDL_TRUE);
    }
    // A size set by hand is not always reported back as an event: compose at it now.
    if (sdl_->stream && !makeSoftFrame()) logError("cannot make the frame for the new window size");
}

void App::handleEvents(bool& quit) {
    Stage& stage = Stage::shared();
    const float h = options_.window.height;
    // A mouse reports far more moves than frames: only where it rests at the end counts.
    std::optional<Vec2> hover;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    setFocused(false);
#ifdef __EMSCRIPTEN__
                } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    // A hidden tab: its page may be frozen or closed without another word.
                    setFocused(false);
#endif
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    setFocused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                    stage.pointerLeft();
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    sdl_->framePending = sdl_->presentWhole = true;
                } else if (e.window.event == SDL_WINDOWEVENT_MOVED ||
                           e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    rememberWindow();
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && sdl_->stream && !makeSoftFrame())
                        logError("cannot make the frame for the new window size");
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    sdl_->minimized = true;
                    setFocused(false);
                    if (onBackground) onBackground();
                    stage.setLoopPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    if (sdl_->minimized) {
                        sdl_->minimized = false;
                        stage.setLoopPaused(false);
                        if (onForeground) onForeground();
                    }
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Store::shared().checkpoint();
                if (onBackground) onBackground();
                stage.setLoopPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                stage.setLoopPaused(false);
                if (onForeground) onForeground();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    stage.touchBegan({static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK)
                    stage.touchMoved({static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)});
                else if (e.motion.which != SDL_TOUCH_MOUSEID)  // a finger does not hover
                    hover = Vec2{static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)};
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    stage.touchEnded({static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                    stage.backKey();
                } else if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                    if (!e.key.repeat) toggleFullscreen();
                } else if (k == SDLK_F3) {
                    if (!e.key.repeat) showFps_ = !showFps_;
                } else if (!e.key.repeat && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
                    // A held key presses once; shortcuts of the desktop stay the desktop's.
                    stage.keyPressed(static_cast<Key>(k));
                }
                break;
            }
            default:
                break;
        }
    }
    if (hover) stage.pointerMoved(*hover);
}

int App::runInteractive() {
    LoopClock clock;
    clock.last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // Lives on this stack, which the browser's frames keep.
    WebBridge bridge(*this);
    WebMainLoop::run([this, &clock, &bridge] {
        if (runFrame(clock, [&bridge](int due) { return bridge.frame(due); }) != Frame::Ended) return true;
        // A page cannot close itself: the last frame stays, and the page says how to play again.
        Store::shared().checkpoint();
        WebPage::notice(options_.title, "Thanks for playing! Reload the page to play again.");
        return false;
    });
    return 0;
#else
    FramePacer pacer;
    for (;;) {
        const Frame frame = runFrame(clock, nullptr);
        if (frame == Frame::Ended) return 0;
        if (frame == Frame::Paused) {
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Where present does not wait for the display, still screens would spin: sleep instead.
        pacer.wait();
    }
#endif
}

App::Frame App::runFrame(LoopClock& clock, const std::function<bool(int due)>& scripted) {
    Stage& stage = Stage::shared();
#ifdef __EMSCRIPTEN__
    // The first screen shows as soon as its own files are in; taps, keys and scripts wait in
    // their queues until the rest of the game's files are too.
    static bool restAsked = false;
    if (!std::exchange(restAsked, true)) WebPage::loadRest();
    const bool ready = WebPage::restReady();
#else
    constexpr bool ready = true;
#endif
    if (ready) handleEvents(clock.quit);
    if (clock.quit || stage.isEndRequested() || X11Guard::windowGone()) return Frame::Ended;
    if (stage.isLoopPaused()) {
        clock.last = SDL_GetPerformanceCounter();
        clock.pending = 0.0;
        return Frame::Paused;
    }
    frameTimes_.beginFrame();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    clock.pending += static_cast<double>(now - clock.last) / frequency;
    clock.last = now;
    int due = 0;
    for (double left = clock.pending; left >= kStepSeconds && due < kMaxStepsPerFrame; left -= kStepSeconds)
        ++due;
    if (ready && scripted && scripted(due)) {
        // A script ran this frame's steps: what is not yet due stays for the next frame.
        clock.pending = due == kMaxStepsPerFrame ? 0.0 : std::max(0.0, clock.pending - due * kStepSeconds);
    } else {
        int steps = 0;
        while (steps < due && !stage.isEndRequested()) {
            stage.step();
            clock.pending -= kStepSeconds;
            ++steps;
        }
        if (steps == kMaxStepsPerFrame) clock.pending = 0.0;
    }
    frameTimes_.stepDone();
    drawFrame();
    present();
#ifdef __EMSCRIPTEN__
    static bool shown = false;
    if (!std::exchange(shown, true)) WebPage::firstFrameShown();
#endif
    frameTimes_.drawDone();
    frameTimes_.endFrame();
    frameTimes_.keepLast(600);
    return Frame::Drawn;
}

void App::drawFrame() {
    if (!sdl_->pine) return;
    if (showFps_) {
        Stage::shared().render(*sdl_->pine, {0, 0, 0, 255},
                               [this](Renderer& r) { FpsOverlay::draw(r, frameTimes_); });
    } else {
        Stage::shared().render(*sdl_->pine);
    }
    // Only a frame that changed needs showing, and of it only what changed.
    if (sdl_->pine->lastFrameUnchanged()) return;
    sdl_->framePending = true;
    const SoftCompositor* soft = sdl_->pine->compositor();
    if (!soft || soft->damageLastFrame().empty()) sdl_->presentWhole = true;
    if (soft && !sdl_->presentWhole)
        for (const SoftCompositor::IntRect& r : soft->damageLastFrame())
            sdl_->damage.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
}

// Draws the current state afresh and saves it as a PNG. A software target is saved straight from
// its surface. With a GPU the pixels are read back before any present, after which the back
// buffer's contents are undefined.
bool App::screenshot(const std::filesystem::path& file) {
    if (!sdl_->pine) return false;
    drawFrame();
    if (file.has_parent_path()) {
        std::error_code ec;
        // An error here is not checked, as the save below then fails and returns false.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (SDL_Surface* composed = sdl_->offscreen ? sdl_->offscreen : sdl_->frame)
        return IMG_SavePNG(composed, file.string().c_str()) == 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok =
        SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
        IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Gives the colour at a place in window units, origin bottom-left, from a fresh drawing; nothing
// when the place is outside the frame or the pixels cannot be read.
std::optional<Color4> App::pixelAt(Vec2 window) {
    if (!sdl_->pine) return std::nullopt;
    drawFrame();
    const Size size = Stage::shared().windowSize();
    SDL_Surface* composed = sdl_->offscreen ? sdl_->offscreen : sdl_->frame;
    int w = 0, h = 0;
    if (composed) {
        w = composed->w;
        h = composed->h;
    } else {
        SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
    }
    // Window units to the frame's pixels, rows counted from the top.
    const int x = static_cast<int>(window.x * static_cast<float>(w) / size.width);
    // With 480 rows for a height of 480, y 0 is row 479 and y 479.5 is row 0; y 480 gives -1 and
    // is refused below.
    const int y = h - 1 - static_cast<int>(window.y * static_cast<float>(h) / size.height);
    if (x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
    if (composed) {
        if (composed->format->BytesPerPixel != 4 || SDL_LockSurface(composed) != 0) return std::nullopt;
        std::uint32_t value = 0;
        // Rows are stepped by the pitch, which may be longer than 4 bytes times the width.
        std::memcpy(&value,
                    static_cast<const std::uint8_t*>(composed->pixels) +
                        static_cast<std::ptrdiff_t>(y) * composed->pitch + static_cast<std::ptrdiff_t>(x) * 4,
                    sizeof value);
        SDL_UnlockSurface(composed);
        Color4 c;
        SDL_GetRGBA(value, composed->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    std::uint8_t rgba[4] = {};
    const SDL_Rect one{x, y, 1, 1};
    // RGBA32 names the byte order in memory, so rgba[0] is red on any machine.
    if (SDL_RenderReadPixels(sdl_->renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return std::nullopt;
    return Color4{rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Null when there is no target. The App keeps ownership, and a resize in the software setup
// replaces the object, so callers must not hold on to the pointer.
Renderer* App::renderer() {
    return sdl_->pine.get();
}

}  // namespace pine
