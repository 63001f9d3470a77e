#pragma once
// DOS key codes: an extended key is the byte 0 followed by its scan code.
// The routines written for them read a Key through dos_code and dos_scan.
#include "platform/key.h"

namespace tap::scan {

inline constexpr int F1 = 0x3B;   // F1-F10 are 0x3B-0x44
inline constexpr int F10 = 0x44;
inline constexpr int Home = 0x47;
inline constexpr int Up = 0x48;
inline constexpr int PgUp = 0x49;
inline constexpr int Left = 0x4B;
inline constexpr int Right = 0x4D;
inline constexpr int End = 0x4F;
inline constexpr int Down = 0x50;
inline constexpr int PgDn = 0x51;
inline constexpr int Ins = 0x52;
inline constexpr int Del = 0x53;
inline constexpr int AltI = 0x17;  // the PC's Alt+letter codes, for the letters bound
inline constexpr int AltS = 0x1F;
inline constexpr int AltW = 0x11;
// Any scan code outside the ones above is an unbound key; this one stands for
// keys the PC keyboard has no code for here (Alt combinations, F11, mouse...).
inline constexpr int Unbound = 0x85;

inline constexpr int fkey(int n) { return F1 + n - 1; }  // n from 1 to 10

}  // namespace tap::scan

namespace tap {

// The code a DOS key read gives for k: a character typed without a modifier
// is its code, 1 to 255; any other key is extended, 0.
constexpr int dos_code(const Key& k) { return k.typed() ? k.ch : 0; }

// The scan code of an extended key: the cursor, editing and function keys
// F1-F10 without modifiers, Alt-I, Alt-S and Alt-W; scan::Unbound for every other.
constexpr int dos_scan(const Key& k)
{
    if (k.alt_with('i'))
        return scan::AltI;
    if (k.alt_with('s'))
        return scan::AltS;
    if (k.alt_with('w'))
        return scan::AltW;
    if (k.kind != Key::Kind::named || k.mods != 0)
        return scan::Unbound;
    switch (k.name) {
    case KeyName::f1: case KeyName::f2: case KeyName::f3: case KeyName::f4: case KeyName::f5:
    case KeyName::f6: case KeyName::f7: case KeyName::f8: case KeyName::f9: case KeyName::f10:
        return scan::fkey(static_cast<int>(k.name) - static_cast<int>(KeyName::f1) + 1);
    case KeyName::home: return scan::Home;
    case KeyName::up: return scan::Up;
    case KeyName::pgup: return scan::PgUp;
    case KeyName::left: return scan::Left;
    case KeyName::right: return scan::Right;
    case KeyName::end: return scan::End;
    case KeyName::down: return scan::Down;
    case KeyName::pgdn: return scan::PgDn;
    case KeyName::ins: return scan::Ins;
    case KeyName::del: return scan::Del;
    default: return scan::Unbound;  // F11, F12, keypad 5
    }
}

}  // namespace tap
