#pragma once
// The exit codes of the line field editor getstring: which key ended the
// field. The editing loop dispatches on them; the typed field entry routines
// hand them on unchanged.

namespace tap::retcode {

enum Code : int {
    done = 0,        // Enter after a change; or typing, Tab or ^J ran past the last column
    unchanged = 1,   // Enter with the text as it was passed in
    esc = 2,         // Esc
    up = 3,          // Up, ^E
    left_edge = 4,   // Left or ^S in the first column
    right_edge = 5,  // Right or ^D in the last column
    down = 6,        // Down, ^X
    ctrl_w = 7,      // ^W
    end = 8,         // End
    top = 9,         // PgUp, ^R, ^Q R
    bottom = 10,     // PgDn, ^C, ^Q C
    f1 = 11,         // F1 to F10 are 11 to 20
    f2 = 12,
    f3 = 13,
    f4 = 14,
    f5 = 15,
    f6 = 16,
    f7 = 17,
    f8 = 18,
    f9 = 19,
    f10 = 20,
    ctrl_y = 21,  // ^Y, after blanking the field
    ctrl_z = 22,  // ^Z
    ctrl_n = 23,  // ^N
    home = 24,    // Home
    ctrl_b = 25,  // ^B
    ctrl_u = 26,  // ^U
    ctrl_l = 27,  // ^L
    ctrl_k = 28,  // ^K
    last = ctrl_k,
    // Only for a caller that binds these keys (FieldKeys, iolib/getstring.h);
    // without that they are ignored, or (^Q R, ^Q C) end the field as top and
    // bottom.
    alt_i = 29,      // Alt-I
    alt_s = 30,      // Alt-S
    first_row = 31,  // ^Q R
    last_row = 32,   // ^Q C
    alt_w = 33,      // Alt-W
    claimed = 34,    // a key the caller claimed (KeyClaim, iolib/getstring.h)
    glyph1 = 35,     // Alt-1 ... Alt-9, Alt-0 (or Shift-F1 ... Shift-F10): glyph 1 to 10 of the set
    glyph10 = 44,
    prev_set = 45,   // Alt-,
    next_set = 46,   // Alt-.
    alt_t = 47,      // Alt-T
    alt_p = 48,      // Alt-P
    redo = 49,       // Alt-R, Shift-F4
    // Only for a caller that shows part of the field (FieldWindow) or binds
    // a resize of the screen: the cursor left the part shown; the screen
    // took a new size.
    sideways = 50,
    resize = 51,
};

// The code of the key that deposits glyph n (1 to 10) of the set.
constexpr Code glyph(int n) { return static_cast<Code>(glyph1 + n - 1); }

// The code that function key n (1 to 10) ends a field with.
constexpr Code fkey(int n) { return static_cast<Code>(f1 + n - 1); }

}  // namespace tap::retcode
