#pragma once
// DOS key codes: an extended key is the byte 0 followed by its scan code.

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
inline constexpr int AltI = 0x17;  // the PC's Alt+letter codes, for the two letters bound
inline constexpr int AltS = 0x1F;
// Any scan code outside the ones above is an unbound key; this one stands for
// keys the PC keyboard has no code for here (Alt combinations, F11, mouse...).
inline constexpr int Unbound = 0x85;

inline constexpr int fkey(int n) { return F1 + n - 1; }  // n from 1 to 10

}  // namespace tap::scan
