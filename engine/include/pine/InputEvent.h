#pragma once
// One input as it enters the game through the Stage (or the App's hooks for minimise and
// restore), in window units with the origin bottom-left. What the recorder writes and a replay
// gives back.

#include "pine/Geometry.h"
#include "pine/Key.h"

namespace pine {

struct InputEvent {
    enum class Kind {
        TouchDown,  // at
        TouchMove,  // at
        TouchUp,    // at
        Key,        // key (never Escape: that arrives as Back)
        Back,
        Hover,        // at: the pointer, no button down, moved onto another item (or off one)
        PointerLeft,  // the pointer left the window while an item was lit
        Focus,        // focused
        Minimise,
        Restore,
    };
    Kind kind = Kind::TouchDown;
    Vec2 at{};
    Key key = Key::Unknown;
    bool focused = false;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace pine
