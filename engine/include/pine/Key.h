#pragma once
// Keyboard keys by SDL keycode value, so that the platform's codes pass through unchanged;
// a key without a name here is still delivered, under its own code.

#include <cstdint>
#include <string>

namespace pine {

enum class Key : std::int32_t {
    Unknown = 0,
    Tab = '\t',
    Return = '\r',
    Escape = 0x1B,
    Space = ' ',
    Num0 = '0',
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    // SDL's scancode-based codes of the arrow and keypad keys.
    Right = 0x4000004F,
    Left = 0x40000050,
    Down = 0x40000051,
    Up = 0x40000052,
    KeypadEnter = 0x40000058,
};

// The digit 0..9 of a number-row key, or -1.
inline int keyDigit(Key key) {
    const auto code = static_cast<std::int32_t>(key);
    return code >= '0' && code <= '9' ? code - '0' : -1;
}

// SDL's name of a key ("Space", "F", "Escape", "1"); Key::Unknown for a name SDL does not know.
Key keyFromName(const std::string& name);
// SDL's name of a key; empty for a code SDL has no name for.
std::string keyName(Key key);

}  // namespace pine
