#include "pine/Key.h"

#include <SDL.h>

namespace pine {

static_assert(static_cast<SDL_Keycode>(Key::Escape) == SDLK_ESCAPE);
static_assert(static_cast<SDL_Keycode>(Key::Space) == SDLK_SPACE);
static_assert(static_cast<SDL_Keycode>(Key::Tab) == SDLK_TAB);
static_assert(static_cast<SDL_Keycode>(Key::Return) == SDLK_RETURN);
static_assert(static_cast<SDL_Keycode>(Key::Num9) == SDLK_9);
static_assert(static_cast<SDL_Keycode>(Key::Z) == SDLK_z);
static_assert(static_cast<SDL_Keycode>(Key::Left) == SDLK_LEFT);
static_assert(static_cast<SDL_Keycode>(Key::Right) == SDLK_RIGHT);
static_assert(static_cast<SDL_Keycode>(Key::Up) == SDLK_UP);
static_assert(static_cast<SDL_Keycode>(Key::Down) == SDLK_DOWN);
static_assert(static_cast<SDL_Keycode>(Key::KeypadEnter) == SDLK_KP_ENTER);

Key keyFromName(const std::string& name) {
    // SDL knows key names without its video subsystem.
    return static_cast<Key>(SDL_GetKeyFromName(name.c_str()));
}

std::string keyName(Key key) {
    return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
}

}  // namespace pine
