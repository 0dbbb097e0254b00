#include "pine/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "pine/Assets.h"
#include "pine/Audio.h"
#include "pine/FpsOverlay.h"
#include "pine/FrameCache.h"
#include "pine/FramePacer.h"
#include "pine/Log.h"
#include "pine/MessageBox.h"
#include "pine/Renderer.h"
#include "pine/ScriptDriver.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"

namespace pine {

namespace {
// A stall (debugger, slow disk) must never teleport the game: at most this many steps per frame.
constexpr int kMaxStepsPerFrame = 4;

// An OpenGL renderer whose OpenGL is a software rasteriser.
bool isSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    void* address = SDL_GL_GetProcAddress("glGetString");
    if (!address) return false;
    GetString getString = nullptr;
    std::memcpy(&getString, &address, sizeof getString);
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, soft)) return true;
    return false;
}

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
    bool minimized = false;
};

bool AppOptions::parse(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](std::string& value) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        std::string value;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--show-fps") {
            out.showFps = true;
        } else if (arg == "--script") {
            if (!next(out.script)) return false;
        } else if (arg == "--save-dir") {
            if (!next(value)) return false;
            out.saveDir = value;
        } else if (arg == "--assets") {
            if (!next(value)) return false;
            out.assetDir = value;
        } else if (arg == "--out") {
            if (!next(value)) return false;
            out.outDir = value;
        } else if (arg == "--window") {
            if (!next(value)) return false;
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(value.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 160 ||
                h < 96 || w > 8192 || h > 8192) {
                error = "--window wants WIDTHxHEIGHT, for example 1200x720";
                return false;
            }
            out.window = {static_cast<float>(w), static_cast<float>(h)};
        } else if (arg == "--help" || arg == "-h") {
            error =
                "options: --headless  --script FILE|-  --out DIR  --window WxH  --save-dir DIR  --assets DIR "
                " "
                "--fullscreen  --show-fps";
            return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (!out.script.empty() && !out.headless) {
        // Scripts are our test tool: they run headless unless a window is wanted on purpose.
    }
    return true;
}

App::App(AppOptions options)
    : options_(std::move(options)), showFps_(options_.showFps), sdl_(std::make_unique<Sdl>()) {
    driver_ = std::make_unique<ScriptDriver>(*this);
}

App::~App() {
    Stage::shared().reset();
    FrameCache::shared().clear();
    TextureCache::shared().shutdown();
    TextureCache::shared().setRenderer(nullptr);
    Audio::shutdown();
    Store::closeShared();
    sdl_->pine.reset();
    if (sdl_->stream) SDL_DestroyTexture(sdl_->stream);
    if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
    if (sdl_->frame) SDL_FreeSurface(sdl_->frame);
    if (sdl_->offscreen) SDL_FreeSurface(sdl_->offscreen);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    IMG_Quit();
    SDL_Quit();
}

ScriptDriver& App::driver() {
    return *driver_;
}

bool App::initVideo() {
    const int w = static_cast<int>(options_.window.width);
    const int h = static_cast<int>(options_.window.height);
    TextureCache& textures = TextureCache::shared();
    textures.setDeterministic(options_.headless);
    textures.setLazy(true);
    if (options_.headless) {
        // Composed by our own software drawing straight into the offscreen picture.
        sdl_->offscreen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!sdl_->offscreen) return false;
        sdl_->pine = std::make_unique<Renderer>(sdl_->offscreen, options_.window);
        textures.setKeepPixels(true);
        textures.setRenderer(nullptr);
        return true;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl_->fullscreen = options_.fullscreen;
    sdl_->window =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdl_->window) return false;
    // A GPU renderer first; SDL's software one only shows what we compose. OpenGL drawn by the
    // CPU (Mesa's llvmpipe, the usual "GPU" of a virtual machine) costs far more than our own
    // compositing, so it counts as no GPU. SDL's software renderer then shows our frames through
    // the plain window surface, not through yet another software OpenGL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl_->renderer =
        SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (sdl_->renderer && isSoftwareGl(sdl_->renderer)) {
        logInfo("OpenGL is drawn in software here: the game composes its frames itself");
        SDL_DestroyRenderer(sdl_->renderer);
        sdl_->renderer = nullptr;
    }
    if (!sdl_->renderer) sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_->renderer) return false;
    // The game always sees the same window; the real one is letterboxed around it.
    SDL_RenderSetLogicalSize(sdl_->renderer, w, h);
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
    return true;
}

void App::present() {
    if (sdl_->stream) {
        SDL_UpdateTexture(sdl_->stream, nullptr, sdl_->frame->pixels, sdl_->frame->pitch);
        SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl_->renderer);
        SDL_RenderCopy(sdl_->renderer, sdl_->stream, nullptr, nullptr);
    }
    SDL_RenderPresent(sdl_->renderer);
}

int App::run(const StartFn& start) {
    if (options_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Uint32 subsystems = options_.headless ? SDL_INIT_TIMER : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(subsystems) != 0) {
        logError(std::string("SDL failed to start: ") + SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    if (!options_.assetDir.empty()) Assets::setRoot(options_.assetDir);
    std::filesystem::path saveDir = options_.saveDir;
    if (saveDir.empty()) {
        if (char* pref = SDL_GetPrefPath("SmallStudio", "TowerDefense")) {
            saveDir = pref;
            SDL_free(pref);
        } else {
            saveDir = ".";
        }
    }
    Store::openShared(saveDir / options_.storeFile);
    setMessageBoxHeadless(options_.headless);
    Audio::init(!options_.headless);

    if (!initVideo()) {
        logError(std::string("cannot open the display: ") + SDL_GetError());
        return 1;
    }
    Stage::shared().setWindowSize(options_.window);
    start(*this);

    if (!options_.script.empty()) {
        driver_->setOutputFolder(options_.outDir);
        if (options_.script == "-") return driver_->run(std::cin, "<stdin>");
        std::ifstream in(options_.script);
        if (!in) {
            logError("cannot read script " + options_.script);
            return 2;
        }
        return driver_->run(in, options_.script);
    }
    if (options_.headless) {
        // Without a script a headless run plays until the game ends, at most ten minutes of game time.
        for (int i = 0; i < 60 * 600 && !Stage::shared().isEndRequested(); ++i) Stage::shared().step();
        return 0;
    }
    return runInteractive();
}

void App::toggleFullscreen() {
    sdl_->fullscreen = !sdl_->fullscreen;
    SDL_SetWindowFullscreen(sdl_->window, sdl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void App::handleEvents(bool& quit) {
    Stage& stage = Stage::shared();
    const float h = options_.window.height;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    sdl_->minimized = true;
                    if (onBackground) onBackground();
                    stage.setLoopPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (sdl_->stream && !makeSoftFrame()) logError("cannot make the frame for the new size");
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
                } else if (k == SDLK_F3 && !e.key.repeat) {
                    showFps_ = !showFps_;
                }
                break;
            }
            default:
                break;
        }
    }
}

int App::runInteractive() {
    Stage& stage = Stage::shared();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0.0;
    bool quit = false;
    FramePacer pacer;
    while (!quit && !stage.isEndRequested()) {
        handleEvents(quit);
        if (stage.isLoopPaused()) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            pending = 0.0;
            continue;
        }
        frameTimes_.beginFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        pending += static_cast<double>(now - last) / frequency;
        last = now;
        int steps = 0;
        while (pending >= kStepSeconds && steps < kMaxStepsPerFrame && !stage.isEndRequested()) {
            stage.step();
            pending -= kStepSeconds;
            ++steps;
        }
        if (steps == kMaxStepsPerFrame) pending = 0.0;
        frameTimes_.stepDone();
        drawFrame();
        present();
        frameTimes_.drawDone();
        frameTimes_.endFrame();
        frameTimes_.keepLast(600);
        // Where present does not wait for the display, still screens would spin: sleep instead.
        pacer.wait();
    }
    return 0;
}

void App::drawFrame() {
    if (!sdl_->pine) return;
    if (showFps_) {
        Stage::shared().render(*sdl_->pine, {0, 0, 0, 255},
                               [this](Renderer& r) { FpsOverlay::draw(r, frameTimes_); });
    } else {
        Stage::shared().render(*sdl_->pine);
    }
}

bool App::screenshot(const std::filesystem::path& file) {
    if (!sdl_->pine) return false;
    drawFrame();
    if (file.has_parent_path()) {
        std::error_code ec;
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

Renderer* App::renderer() {
    return sdl_->pine.get();
}

}  // namespace pine
