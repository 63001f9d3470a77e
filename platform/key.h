#pragma once
// One key as the program reads it: a character, a named key with the
// modifiers held, or a mouse event. The key decoder makes them from the
// terminal's bytes and every key read returns one. Plain data: copied, never
// allocated.
#include <cstdint>

namespace tap {

// The modifiers held with a key: bits of Key::mods.
namespace mod {
inline constexpr std::uint8_t shift = 1;
inline constexpr std::uint8_t alt = 2;    // Alt, or Meta where a terminal tells them apart
inline constexpr std::uint8_t ctrl = 4;
inline constexpr std::uint8_t other = 8;  // any further one a terminal reports (Super, Hyper, a lock)
}  // namespace mod

// The keys that send no character.
enum class KeyName : std::uint8_t {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    up, down, left, right,
    home, end, pgup, pgdn, ins, del,
    keypad5,  // the middle of the keypad, with Num Lock off
};

// Function key n, from 1 to 12.
constexpr KeyName fkey_name(int n) { return static_cast<KeyName>(static_cast<int>(KeyName::f1) + n - 1); }

enum class MouseButton : std::uint8_t {
    left, middle, right,
    none,  // moved with no button held, or a release that names no button
    wheel_up, wheel_down, wheel_left, wheel_right,
    button8, button9, button10, button11,
};

enum class MouseAction : std::uint8_t {
    press,    // a button went down, or the wheel turned one notch
    drag,     // moved with a button held
    move,     // moved with none held
    release,
};

struct Mouse {
    MouseButton button = MouseButton::none;
    MouseAction action = MouseAction::press;
    bool pixels = false;  // x and y count pixels (SGR-Pixels reports), not cells
    int x = 0;            // the column from 1 (or the pixel, from where the terminal counts)
    int y = 0;            // the row from 1

    constexpr bool wheel() const { return button >= MouseButton::wheel_up && button <= MouseButton::wheel_right; }
    friend constexpr bool operator==(const Mouse&, const Mouse&) = default;
};

struct Key {
    enum class Kind : std::uint8_t {
        character,  // ch
        named,      // name
        mouse,      // mouse
        other,      // bytes read whole that are no key here: an unknown or cut-off sequence, a report
        resize,     // no key: the terminal took a new size (only where the console asks to be told)
    };

    Kind kind = Kind::other;
    std::uint8_t mods = 0;       // mod:: bits; a character's own Shift is in the character
    unsigned char ch = 0;        // the character's CP437 code, 1 to 255; a control key is its code (^E 5, Enter 13)
    KeyName name = KeyName::f1;  // the named key
    Mouse mouse{};               // the mouse event

    static constexpr Key character(unsigned char c, std::uint8_t mods = 0) { return {Kind::character, mods, c}; }
    static constexpr Key named(KeyName n, std::uint8_t mods = 0) { return {Kind::named, mods, 0, n}; }
    static constexpr Key mouse_event(const Mouse& m, std::uint8_t mods = 0)
    {
        return {Kind::mouse, mods, 0, KeyName::f1, m};
    }
    static constexpr Key unknown() { return {}; }
    static constexpr Key resized() { return {Kind::resize}; }

    // A character typed with no modifier: what a DOS key read gives as its code.
    constexpr bool typed() const { return kind == Kind::character && mods == 0; }
    // The named key n with exactly the modifiers with.
    constexpr bool is(KeyName n, std::uint8_t with = 0) const { return kind == Kind::named && name == n && mods == with; }
    // Alt with the character c, a letter in either case (Alt-i and Alt-I).
    constexpr bool alt_with(char c) const
    {
        return kind == Kind::character && mods == mod::alt && lower(ch) == lower(static_cast<unsigned char>(c));
    }

    friend constexpr bool operator==(const Key&, const Key&) = default;

private:
    static constexpr unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }
};

// The code Ctrl with a letter (or one of @ [ \ ] ^ _) types: ctrl('E') is 5.
constexpr int ctrl(char c) { return c & 0x1F; }

// Codes of the keys known by their own names.
namespace keycode {
inline constexpr int backspace = 8;  // whichever byte the terminal sends for it
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int esc = 27;
}  // namespace keycode

}  // namespace tap
