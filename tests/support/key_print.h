/*
 * Turns a key into short text so that a failed GoogleTest comparison can be read. PrintTo calls
 * describe, which puts the modifiers first and then words the rest by the kind of key.
 */
#pragma once
// Keys as test failures show them: 'a', ^E, Alt+'i', Shift+F4, mouse
// left press at 10,5.
#include <ostream>
#include <string>

#include "platform/key.h"

namespace tap {

inline std::string describe_mods(std::uint8_t mods)
{
    // The order is fixed, whatever the order of the bits: Ctrl with Shift always reads
    // "Ctrl+Shift+".
    std::string out;
    if (mods & mod::ctrl)
        out += "Ctrl+";
    if (mods & mod::alt)
        out += "Alt+";
    if (mods & mod::shift)
        out += "Shift+";
    if (mods & mod::other)
        out += "Other+";
    return out;
}

inline std::string describe(const Key& k)
{
    // The enum values index these three tables directly and without a range check, so a change to
    // the enums' order or size must be made here too.
    static const char* const names[] = {"F1",   "F2",    "F3",   "F4",  "F5",   "F6",   "F7",   "F8",
                                        "F9",   "F10",   "F11",  "F12", "Up",   "Down", "Left", "Right",
                                        "Home", "End",   "PgUp", "PgDn", "Ins", "Del",  "Keypad5"};
    static const char* const buttons[] = {"left",       "middle",      "right",   "none",    "wheel-up", "wheel-down",
                                          "wheel-left", "wheel-right", "button8", "button9", "button10", "button11"};
    static const char* const actions[] = {"press", "drag", "move", "release"};
    const std::string mods = describe_mods(k.mods);
    switch (k.kind) {
    case Key::Kind::character:
        // Adding '@' (64) gives the caret letter: 5 becomes ^E, 27 becomes ^[.
        if (k.ch < 0x20)
            return mods + "^" + std::string(1, static_cast<char>(k.ch + '@'));
        if (k.ch < 0x7F)
            return mods + "'" + std::string(1, static_cast<char>(k.ch)) + "'";
        // From 0x7F on the code is printed in decimal, since one char can't hold every such
        // character: U+00E9 reads "char 233".
        return mods + "char " + std::to_string(k.ch);
    case Key::Kind::named:
        return mods + names[static_cast<int>(k.name)];
    case Key::Kind::mouse:
        return mods + "mouse " + buttons[static_cast<int>(k.mouse.button)] + " "
               + actions[static_cast<int>(k.mouse.action)] + " at " + std::to_string(k.mouse.x) + ","
               + std::to_string(k.mouse.y) + (k.mouse.pixels ? " px" : "");
    case Key::Kind::resize:
        return "resize";
    case Key::Kind::other:
        break;
    }
    return "unknown";
}

// GoogleTest prints keys with this.
inline void PrintTo(const Key& k, std::ostream* os) { *os << describe(k); }

}  // namespace tap
