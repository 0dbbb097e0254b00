#include "X11Guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <utility>

#include "pine/Log.h"

namespace pine {

namespace {

// Only what the handlers use of Xlib's types; the library is SDL's, loaded at run time.
struct XErrorEventHead {
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
};
using ErrorHandler = int (*)(void*, XErrorEventHead*);
using IoErrorHandler = int (*)(void*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using Sync = int (*)(void*, int);
using InternAtom = unsigned long (*)(void*, const char*, int);
using DefaultRootWindow = unsigned long (*)(void*);
using GetWindowProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                  unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
using Free = int (*)(void*);

constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;

std::atomic<bool> gone{false};
std::atomic<unsigned long> ourWindow{0};
std::atomic<bool> told{false};
std::function<void()>* lastWordsOf = nullptr;
void* library = nullptr;
SetErrorHandler setError = nullptr;
SetIoErrorHandler setIoError = nullptr;
Sync sync = nullptr;
void* displayOf = nullptr;
ErrorHandler previousError = nullptr;
IoErrorHandler previousIoError = nullptr;

// Never ends the process. Only an error about the game's own window means it is gone (others,
// such as a look at a window manager that has left, are answered where they are asked).
int onError(void*, XErrorEventHead* e) {
    if ((e->error_code == kBadWindow || e->error_code == kBadDrawable) && e->resourceid == ourWindow) {
        gone = true;
        if (!told.exchange(true)) logInfo("the window was destroyed from outside: the game saves and ends");
    }
    return 0;
}

int onIoError(void*) {
    if (lastWordsOf && *lastWordsOf) (*lastWordsOf)();
    // Nothing of the display can be touched any more, nor may this return (Xlib would exit 1).
    std::_Exit(0);
}

}  // namespace

void X11Guard::install(void* display, unsigned long window, std::function<void()> lastWords) {
    if (library || !display) return;
    ourWindow = window;
    library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    setError = reinterpret_cast<SetErrorHandler>(::dlsym(library, "XSetErrorHandler"));
    setIoError = reinterpret_cast<SetIoErrorHandler>(::dlsym(library, "XSetIOErrorHandler"));
    sync = reinterpret_cast<Sync>(::dlsym(library, "XSync"));
    if (!setError || !setIoError || !sync) {
        ::dlclose(library);
        library = nullptr;
        return;
    }
    static std::function<void()> words;
    words = std::move(lastWords);
    lastWordsOf = &words;
    displayOf = display;
    gone = false;
    told = false;
    previousError = setError(onError);
    previousIoError = setIoError(onIoError);
}

void X11Guard::uninstall() {
    if (!library) return;
    sync(displayOf, 0);
    setError(previousError);
    setIoError(previousIoError);
    lastWordsOf = nullptr;
    ::dlclose(library);
    library = nullptr;
}

void X11Guard::setWindow(unsigned long window) {
    ourWindow = window;
}

bool X11Guard::windowGone() {
    return gone;
}

bool X11Guard::windowManagerRuns() {
    if (!library) return false;
    const auto intern = reinterpret_cast<InternAtom>(::dlsym(library, "XInternAtom"));
    const auto root = reinterpret_cast<DefaultRootWindow>(::dlsym(library, "XDefaultRootWindow"));
    const auto property = reinterpret_cast<GetWindowProperty>(::dlsym(library, "XGetWindowProperty"));
    const auto xfree = reinterpret_cast<Free>(::dlsym(library, "XFree"));
    if (!intern || !root || !property || !xfree) return false;
    // An EWMH window manager names its check window on the root window, and the check window
    // names itself: a manager that has gone leaves the first behind, not the second.
    const unsigned long check = intern(displayOf, "_NET_SUPPORTING_WM_CHECK", 1);
    if (check == 0) return false;
    auto checkWindowOf = [&](unsigned long window) -> unsigned long {
        constexpr unsigned long kAnyPropertyType = 0;
        unsigned long type = 0, items = 0, after = 0;
        int format = 0;
        unsigned char* data = nullptr;
        const int status = property(displayOf, window, check, 0, 1, 0, kAnyPropertyType, &type, &format,
                                    &items, &after, &data);
        unsigned long named = 0;
        if (status == 0 && data && items > 0 && format == 32) named = *reinterpret_cast<unsigned long*>(data);
        if (data) xfree(data);
        return named;
    };
    const unsigned long named = checkWindowOf(root(displayOf));
    return named != 0 && checkWindowOf(named) == named;
}

}  // namespace pine

namespace pine {

bool X11Guard::installFor(SDL_Window* window, std::function<void()> lastWords) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    install(info.info.x11.display, info.info.x11.window, std::move(lastWords));
    return true;
#else
    (void)window;
    (void)lastWords;
    return false;
#endif
}

void X11Guard::setWindowOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        setWindow(info.info.x11.window);
#else
    (void)window;
#endif
}

}  // namespace pine
