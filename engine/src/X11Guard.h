#pragma once
// Xlib's own handlers end the process on the first error of a window that another program
// destroyed (exit 1, half-destroyed state, static destructors racing live threads). Ours note
// that the window is gone and let the loop end as if it had been closed; a lost connection
// to the display calls the game's last words and leaves at once (exit 0).

#include <functional>

struct SDL_Window;

namespace pine {

class X11Guard {
  public:
    // Installs both handlers over those of the Xlib that SDL loaded for `display` (an Xlib
    // Display*) and the game's `window` (its XID). `lastWords` runs once, on a lost connection,
    // before the process exits.
    static void install(void* display, unsigned long window, std::function<void()> lastWords);
    // The same for an SDL window: false, and nothing installed, when it is not on X11. Kept here
    // so that Xlib's macros (None, Always, ...) stay out of the files that use the engine.
    static bool installFor(SDL_Window* window, std::function<void()> lastWords);
    // The game's window is now this one (SDL may make it anew for a renderer).
    static void setWindow(unsigned long window);
    static void setWindowOf(SDL_Window* window);
    // Waits for the answers to every request sent, so that the errors of a gone window's last
    // requests still come to our handler, then puts the previous handlers back.
    static void uninstall();
    // True once an X request failed on the game's window because it no longer exists.
    static bool windowGone();
    // True when a window manager runs on the display (it announces itself on the root window);
    // false without one, or when not installed. Without one, nobody answers SDL's fullscreen
    // request and the window must be sized by hand.
    static bool windowManagerRuns();
};

}  // namespace pine
